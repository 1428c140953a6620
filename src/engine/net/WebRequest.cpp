/*
 * Carries one HTTP GET from Send to a final result. Send configures a curl easy handle and adds it
 * to a WebClient; as that client polls, Write gathers the body, and at the end the client calls
 * Finish, which sorts the outcome into a Result. Failures pass through Fail, so they leave a
 * reason and an empty body. The awaited condition only looks at the result.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/runtime/Engine.h"

namespace engine {

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) { return std::make_unique<WebRequest>(std::move(url)); }

WebRequest::WebRequest(std::string address) : url(std::move(address)) {}

WebRequest::~WebRequest() {
    // The transfer must leave the client's pool before its handle is freed. After Finish or Detach
    // client is null and only the cleanup remains.
    if (client) client->Remove(*this);
    if (easy) CurlLibrary::Get()->easyCleanup(static_cast<CURL*>(easy));
}

void WebRequest::SetLimits(const WebClient::Limits& value) {
    limits = value;
    limitsSet = true;
}

WaitUntil WebRequest::Send() {
    if (!Engine::HasCurrent()) {
        if (result == Result::NotSent) Fail(Result::ConnectionError, "no engine to send through");
        return WaitUntil([this] { return IsDone(); });
    }
    return Send(Engine::Current().Net());
}

WaitUntil WebRequest::Send(WebClient& through) {
    // The condition holds a plain pointer to this request, so the request must outlive the wait.
    WaitUntil done([this] { return IsDone(); });
    if (result != Result::NotSent) return done;
    if (!limitsSet) limits = through.defaults;
    std::string loadError;
    const CurlLibrary* curl = CurlLibrary::Get(&loadError);
    if (!curl) {
        Fail(Result::ConnectionError, loadError);
        return done;
    }
    CURL* handle = curl->easyInit();
    if (!handle) {
        Fail(Result::ConnectionError, "cannot create a transfer");
        return done;
    }
    easy = handle;
    curl->easySetopt(handle, CURLOPT_URL, url.c_str());
    // easySetopt is variadic and converts nothing, so each number needs the exact type curl reads:
    // long here, curl_off_t for the size cap.
    curl->easySetopt(handle, CURLOPT_HTTPGET, 1L);
    curl->easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // One connection per request: a kept connection the server has meanwhile closed would
    // fail the next request, and the game sends a few requests a minute at most.
    curl->easySetopt(handle, CURLOPT_FORBID_REUSE, 1L);
    curl->easySetopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easySetopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl->easySetopt(handle, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // A declared length over the cap fails before any of the body is read.
    curl->easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    // From here curl holds raw pointers to this object and its errorBuffer, so the object must
    // stay at its address until the handle is freed.
    curl->easySetopt(handle, CURLOPT_WRITEFUNCTION, &WebRequest::Write);
    curl->easySetopt(handle, CURLOPT_WRITEDATA, this);
    curl->easySetopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl->easySetopt(handle, CURLOPT_USERAGENT, "engine-webrequest/1");
    result = Result::InProgress;
    if (!through.Add(*this)) {
        Fail(Result::ConnectionError, "cannot start the transfer");
        return done;
    }
    // Set only once Add has succeeded, so after a failed start the destructor does not try to
    // remove a transfer that was never added.
    client = &through;
    return done;
}

std::size_t WebRequest::Write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const std::size_t bytes = size * count;
    // Covers answers that declare no length. With the default cap of 1048576, a body of 1048000
    // bytes refuses a further 1000 but accepts 576, which fills it exactly.
    if (request->body.size() + bytes > request->limits.maxBodyBytes) {
        // Returning less than was given aborts the transfer.
        request->overCap = true;
        return 0;
    }
    request->body.append(data, bytes);
    return bytes;
}

void WebRequest::Finish(int curlCode) {
    client = nullptr;
    const CurlLibrary* curl = CurlLibrary::Get();
    auto* handle = static_cast<CURL*>(easy);
    curl->easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &responseCode);
    const auto code = static_cast<CURLcode>(curlCode);
    // Tested first because a transfer that Write aborted arrives with a curl error code too, and
    // would otherwise count as a ConnectionError.
    if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(Result::DataProcessingError, "the answer is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
    } else if (code != CURLE_OK) {
        Fail(Result::ConnectionError, errorBuffer[0] ? std::string(errorBuffer) : std::string(curl->easyStrerror(code)));
    } else if (responseCode < 200 || responseCode >= 300) {
        // Redirects are not followed, so a 302 ends here as well.
        Fail(Result::ProtocolError, "HTTP status " + std::to_string(responseCode));
    } else {
        result = Result::Success;
    }
}

void WebRequest::Fail(Result failure, std::string message) {
    result = failure;
    error = std::move(message);
    // A partial body is no answer.
    body.clear();
}

void WebRequest::Detach() {
    client = nullptr;
    if (!IsDone()) Fail(Result::ConnectionError, "the client was shut down");
}

const char* WebRequest::ResultName(Result value) {
    switch (value) {
    case Result::NotSent: return "not sent";
    case Result::InProgress: return "in progress";
    case Result::Success: return "success";
    case Result::ConnectionError: return "connection error";
    case Result::ProtocolError: return "protocol error";
    case Result::DataProcessingError: return "data processing error";
    }
    return "unknown";
}

} // namespace engine
