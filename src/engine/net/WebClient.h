#pragma once
// Web requests in flight, on libcurl's multi interface. The engine owns one client and polls
// it once per frame on the main thread (between the updates and the routines), so a routine
// waiting for a request resumes in the frame its answer arrived. Polling never blocks; a frame
// with no request in flight costs nothing.
//
// Every request gets a connect time-out, a total time-out and a cap on the body it accepts, so
// a stalled or hostile server can neither keep a screen waiting for ever nor fill the memory.
// https addresses are verified against the system's certificate store; only http and https
// are spoken, and redirects are not followed.
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>

namespace engine {

class WebRequest;

class WebClient {
public:
    struct Limits {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 15000;
        std::size_t maxBodyBytes = 1u << 20;
    };

    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Limits given to requests that do not set their own.
    Limits defaults;

    // Moves every transfer along and finishes those that are done.
    void Poll();
    int ActiveCount() const { return static_cast<int>(running.size()); }

    // Addresses of every request sent through this client, oldest first (the last
    // RememberedUrls of them), and how many were sent in all: what tests and logs look at.
    static constexpr std::size_t RememberedUrls = 256;
    const std::deque<std::string>& SentUrls() const { return sentUrls; }
    std::size_t SentCount() const { return sentCount; }

private:
    friend class WebRequest;
    bool Add(WebRequest& request);
    void Remove(WebRequest& request);

    void* multi = nullptr; // CURLM*
    std::unordered_map<void*, WebRequest*> running; // easy handle -> request
    std::deque<std::string> sentUrls;
    std::size_t sentCount = 0;
};

} // namespace engine
