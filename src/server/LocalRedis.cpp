/*
 * Starts a throwaway redis-server as a child process and polls it with PING until it answers. The
 * port is found by binding a socket and letting it go again, so another process may take it before
 * the child does; a failed start is therefore tried again on a newly chosen port, up to three
 * times. The pid member turns positive only after a PING has been answered, and the destructor
 * goes by it to decide whether there is a child to stop.
 */
#include "server/LocalRedis.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <hiredis/hiredis.h>

namespace rrserver {

int LocalRedis::FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back; a failure leaves
    // the result at 0.
    address.sin_port = 0;
    int found = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        found = ntohs(address.sin_port);
    close(fd);
    return found;
}

LocalRedis::LocalRedis() {
    for (int attempt = 0; attempt < 3 && pid <= 0; ++attempt) {
        port = FreePort();
        const std::string portText = std::to_string(port);
        const pid_t child = fork();
        if (child < 0) {
            error = "fork failed";
            return;
        }
        if (child == 0) {
            execlp("redis-server", "redis-server", "--port", portText.c_str(), "--bind", "127.0.0.1", "--save", "",
                   "--appendonly", "no", "--daemonize", "no", "--loglevel", "warning", "--logfile", "/dev/null", "--dir", "/tmp", static_cast<char*>(nullptr));
            // Reached only when exec failed. Status 127 is what the parent reads as not installed,
            // and _exit keeps the child from running the parent's exit handlers or flushing its
            // copied buffers.
            _exit(127);
        }
        // Ready once it answers; a child that has ended could not start (not installed, port taken).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "redis-server is not installed"
                                                                          : "redis-server ended at start";
                break;
            }
            const timeval timeout{0, 200000};
            redisContext* context = redisConnectWithTimeout("127.0.0.1", port, timeout);
            bool ready = false;
            if (context && !context->err) {
                auto* reply = static_cast<redisReply*>(redisCommand(context, "PING"));
                ready = reply && reply->type == REDIS_REPLY_STATUS;
                if (reply) freeReplyObject(reply);
            }
            if (context) redisFree(context);
            if (ready) {
                pid = child;
                error.clear();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (error.empty()) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            error = "redis-server did not answer";
        }
        // Another port cannot help when the program is missing, so this ends the attempts.
        if (error == "redis-server is not installed") return;
    }
}

LocalRedis::~LocalRedis() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // Collects the exit status, so no zombie stays behind.
    waitpid(pid, &status, 0);
}

} // namespace rrserver
