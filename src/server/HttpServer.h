#pragma once
// The leaderboard over HTTP (cpp-httplib): three GET resources with JSON answers, and the
// defences a public server needs:
//  - requests are parsed and validated before anything else happens (RequestParser);
//  - bodies are refused (a GET carries none) and request lines and headers are bounded;
//  - rate limits per address and per player id answer 429 with Retry-After;
//  - every error is a JSON object {"error": message, "status": code} with its status; internal
//    failures are logged here and answered with a plain "internal error", never with details;
//  - Stop() lets requests in flight finish, then the caller closes the storage.
#include <atomic>
#include <memory>
#include <string>

#include "server/LeaderboardService.h"
#include "server/RateLimiter.h"

namespace httplib {
class Server;
}

namespace rrserver {

class HttpServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 8080; // 0: any free port (see Port())
        int threads = 32; // a kept-alive connection holds one while it is open
        double addressRate = 50.0, addressBurst = 100.0; // requests per second and at once; 0: off
        double idRate = 10.0, idBurst = 30.0;
        int readTimeoutSeconds = 5;
        // How long an idle connection is kept for the next request; also the longest a
        // shutdown waits for one.
        int keepAliveSeconds = 2;
        bool accessLog = false;
    };

    HttpServer(LeaderboardService& service, Options options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the socket; false when it cannot. Then Port() is the port in use.
    bool Bind();
    int Port() const { return port; }
    // Serves until Stop(); blocks.
    bool Serve();
    // From any thread, also before Serve has begun: stops taking connections, finishes the
    // requests in flight.
    void Stop();
    bool Running() const;

    // The whole answer for one request line, without the network: what the HTTP handler sends.
    struct Answer {
        int status = 200;
        std::string body;
        int retryAfter = 0;
    };
    Answer Handle(const std::string& method, const std::string& target, const std::string& address);

    static std::string ErrorBody(int status, const std::string& message);

private:
    LeaderboardService& service;
    Options options;
    RateLimiter addressLimiter;
    RateLimiter idLimiter;
    std::unique_ptr<httplib::Server> server;
    int port = 0;
    std::atomic<bool> serving{false};
    std::atomic<bool> stopRequested{false};
};

} // namespace rrserver
