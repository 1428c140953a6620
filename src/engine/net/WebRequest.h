#pragma once
// One HTTP GET, sent through a WebClient and awaited by a routine:
//
//   Routine Fetch() {
//       auto request = WebRequest::Get(url);
//       co_await request->Send(GetEngine().Net()); // a component: its scene's engine
//       if (request->Succeeded()) Use(request->Text());
//   }
//
// The request is released with its owner: a routine that ends or is stopped destroys its
// locals, which takes the transfer out of the client and frees the curl handle at once.
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/WebClient.h"

namespace engine {

class WebRequest {
public:
    enum class Result {
        NotSent,
        InProgress,
        Success,             // the transfer completed with a 2xx status
        ConnectionError,     // no connection, a dropped one, a time-out, a bad certificate
        ProtocolError,       // the server answered with an HTTP error status
        DataProcessingError, // the answer broke a limit (its body was too large)
    };

    static std::unique_ptr<WebRequest> Get(std::string url);
    explicit WebRequest(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Limits for this request; unset, the client's defaults apply when it is sent.
    void SetLimits(const WebClient::Limits& value);

    // Starts the transfer on the given client (without one, the current engine's, for code that
    // has no scene) and returns what a routine awaits: it resumes once the request is done. A
    // request that cannot start is done at once with ConnectionError. Sending twice does nothing
    // the second time.
    WaitUntil Send();
    WaitUntil Send(WebClient& client);

    const std::string& GetUrl() const { return url; }
    bool IsDone() const { return result != Result::NotSent && result != Result::InProgress; }
    Result GetResult() const { return result; }
    bool Succeeded() const { return result == Result::Success; }
    long ResponseCode() const { return responseCode; }
    // The body received (complete only once Succeeded).
    const std::string& Text() const { return body; }
    // What went wrong, for the log; empty on success.
    const std::string& Error() const { return error; }

    static const char* ResultName(Result result);

private:
    friend class WebClient;
    void Finish(int curlCode);
    void Fail(Result failure, std::string message);
    void Detach(); // the client goes away first
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self);

    std::string url;
    WebClient::Limits limits;
    bool limitsSet = false;
    WebClient* client = nullptr;
    void* easy = nullptr; // CURL*
    Result result = Result::NotSent;
    long responseCode = 0;
    std::string body;
    std::string error;
    bool overCap = false;
    char errorBuffer[256] = {};
};

} // namespace engine
