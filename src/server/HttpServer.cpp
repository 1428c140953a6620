#include "server/HttpServer.h"

#include <chrono>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace rrserver {
namespace {

const char* StatusText(int status) {
    switch (status) {
    case 400: return "bad request";
    case 404: return "no such resource";
    case 405: return "only GET is served";
    case 408: return "request timed out";
    case 413: return "request too large";
    case 414: return "request target too long";
    case 429: return "too many requests";
    case 431: return "request headers too large";
    case 500: return "internal error";
    case 503: return "service unavailable";
    default: return "request failed";
    }
}

} // namespace

HttpServer::HttpServer(LeaderboardService& serviceValue, Options optionsValue)
    : service(serviceValue),
      options(std::move(optionsValue)),
      addressLimiter(options.addressRate, options.addressBurst),
      idLimiter(options.idRate, options.idBurst),
      server(std::make_unique<httplib::Server>()) {
    const int threads = std::max(1, options.threads);
    server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // A GET has no body: anything beyond a little is refused before it is read.
    server->set_payload_max_length(1024);
    server->set_read_timeout(options.readTimeoutSeconds, 0);
    server->set_write_timeout(options.readTimeoutSeconds, 0);
    server->set_keep_alive_max_count(1000);
    // Small answers go out at once instead of waiting for the peer's delayed acknowledgement.
    server->set_tcp_nodelay(true);
    server->set_keep_alive_timeout(options.keepAliveSeconds);

    auto route = [this](const httplib::Request& request, httplib::Response& response) {
        // Our requests carry no body; one that announces a body is refused unread.
        const bool body = request.has_header("Transfer-Encoding") ||
                          (request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0");
        const Answer answer = body ? Answer{413, ErrorBody(413, StatusText(413)), 0}
                                   : Handle(request.method, request.target, request.remote_addr);
        response.status = answer.status;
        if (answer.retryAfter > 0) response.set_header("Retry-After", std::to_string(answer.retryAfter));
        response.set_header("Cache-Control", "no-store");
        response.set_content(answer.body, "application/json");
    };
    // Every request line goes through our own parser, whatever its method or path.
    server->set_pre_routing_handler([route](const httplib::Request& request, httplib::Response& response) {
        route(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });
    // Errors the library finds itself (a broken request line, a body too large) keep its status
    // and get our JSON body.
    server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) response.set_content(ErrorBody(response.status, StatusText(response.status)), "application/json");
    });
    server->set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            service.log(std::string("[error] ") + e.what());
        } catch (...) {
            service.log("[error] unknown failure");
        }
        response.status = 500;
        response.set_content(ErrorBody(500, StatusText(500)), "application/json");
    });
    if (options.accessLog)
        server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            service.log("[access] " + request.remote_addr + " " + request.method + " " + request.path + " " +
                        std::to_string(response.status));
        });
}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Bind() {
    if (options.port == 0) {
        port = server->bind_to_any_port(options.host);
        return port > 0;
    }
    if (!server->bind_to_port(options.host, options.port)) return false;
    port = options.port;
    return true;
}

bool HttpServer::Serve() {
    serving = true;
    if (stopRequested) {
        serving = false;
        return true;
    }
    const bool served = server->listen_after_bind();
    serving = false;
    return served;
}

void HttpServer::Stop() {
    stopRequested = true;
    if (!server) return;
    // The library only stops a loop that is running: a stop just before it starts (a SIGTERM
    // at start-up) would be lost, so wait for the loop first.
    for (int i = 0; serving && !server->is_running() && i < 5000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server->stop();
}

bool HttpServer::Running() const { return server && server->is_running(); }

std::string HttpServer::ErrorBody(int status, const std::string& message) {
    return nlohmann::json{{"error", message}, {"status", status}}.dump();
}

HttpServer::Answer HttpServer::Handle(const std::string& method, const std::string& target, const std::string& address) {
    Answer answer;
    auto fail = [&](int status, const std::string& message) {
        answer.status = status;
        answer.body = ErrorBody(status, message);
        if (status == 429) answer.retryAfter = 1;
        return answer;
    };
    if (!addressLimiter.Allow(address)) return fail(429, "too many requests from this address");
    const ParsedRequest parsed = RequestParser::Parse(method, target);
    if (const auto* error = std::get_if<RequestError>(&parsed)) return fail(error->status, error->message);
    try {
        if (std::holds_alternative<ChampionRequest>(parsed)) {
            answer.body = nlohmann::json(service.Champion()).dump();
        } else if (const auto* page = std::get_if<PageRequest>(&parsed)) {
            if (!idLimiter.Allow(page->playerId)) return fail(429, "too many requests for this player");
            answer.body = nlohmann::json(service.Page(*page)).dump();
        } else if (const auto* post = std::get_if<PostRequest>(&parsed)) {
            if (!idLimiter.Allow(post->playerId)) return fail(429, "too many requests for this player");
            answer.body = nlohmann::json(service.Post(*post)).dump();
        }
    } catch (const RefusedError& refused) {
        return fail(refused.status, refused.what());
    } catch (const std::exception& e) {
        // The detail (it may name SQL or the storage) stays in the log.
        service.log(std::string("[error] ") + method + " " + target.substr(0, 200) + ": " + e.what());
        return fail(500, StatusText(500));
    }
    return answer;
}

} // namespace rrserver
