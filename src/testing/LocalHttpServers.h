#pragma once
// Servers on loopback for tests of web requests, on a free port each, stopped when destroyed: one
// that answers what a script says (hostile answers included), and one that drops every
// connection. Header only; a suite that includes it links cpp-httplib.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace rrtest {

// A stop that comes before the listening thread is in its accept loop is lost (the library
// only stops a running server), and the join would then wait for ever.
inline void WaitUntilListening(const std::function<bool()>& running) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Answers every request with what `answer` returns for its target (status and body), and
// remembers the targets asked for.
class ScriptedServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
        bool endless = false; // a body that never stops coming
    };
    using Script = std::function<Reply(const std::string& target)>;

    explicit ScriptedServer(Script scriptValue) : script(std::move(scriptValue)) {
        server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            Reply reply;
            {
                std::lock_guard lock(mutex);
                targets.push_back(request.target);
                reply = script(request.target);
            }
            if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
            response.status = reply.status;
            if (reply.endless) {
                response.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
                    static const std::string chunk(64 * 1024, '[');
                    return sink.write(chunk.data(), chunk.size());
                });
            } else {
                response.set_content(reply.body, "application/json");
            }
            return httplib::Server::HandlerResponse::Handled;
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~ScriptedServer() {
        WaitUntilListening([this] { return server.is_running(); });
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    void SetScript(Script value) {
        std::lock_guard lock(mutex);
        script = std::move(value);
    }

private:
    std::mutex mutex;
    Script script;
    std::vector<std::string> targets;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// Accepts connections and closes them at once, without a word.
class DroppingServer {
public:
    DroppingServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        listen(fd, 8);
        thread = std::thread([this] {
            while (!stopping) {
                const int client = accept(fd, nullptr, nullptr);
                if (client < 0) break;
                close(client);
            }
        });
    }
    ~DroppingServer() {
        stopping = true;
        shutdown(fd, SHUT_RDWR);
        close(fd);
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    int fd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

} // namespace rrtest
