#pragma once
// A private redis-server for tests and benchmarks: started on a free loopback port with no
// persistence, stopped (SIGTERM, then waited for) when this object goes.
#include <string>
#include <sys/types.h>

namespace rrserver {

class LocalRedis {
public:
    LocalRedis();
    ~LocalRedis();
    LocalRedis(const LocalRedis&) = delete;
    LocalRedis& operator=(const LocalRedis&) = delete;

    // False when redis-server could not be started (not installed); Error() says why.
    bool Running() const { return pid > 0; }
    int Port() const { return port; }
    const std::string& Error() const { return error; }

    // A port nobody listens on right now.
    static int FreePort();

private:
    pid_t pid = -1;
    int port = 0;
    std::string error;
};

} // namespace rrserver
