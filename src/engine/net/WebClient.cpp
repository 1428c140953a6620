#include "engine/net/WebClient.h"

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"

namespace engine {

// curl is loaded and set up on the first request, so a game that never goes online never pays for it.
WebClient::WebClient() = default;

WebClient::~WebClient() {
    // Requests that outlive the client end as failed rather than dangling.
    auto left = running;
    for (auto& [handle, request] : left) {
        if (multi) CurlLibrary::Get()->multiRemoveHandle(static_cast<CURLM*>(multi), static_cast<CURL*>(handle));
        request->Detach();
    }
    running.clear();
    if (multi) CurlLibrary::Get()->multiCleanup(static_cast<CURLM*>(multi));
}

bool WebClient::Add(WebRequest& request) {
    const CurlLibrary* curl = CurlLibrary::Get();
    if (!curl) return false; // a request without the library never has a transfer to add
    if (!multi) {
        multi = curl->multiInit();
        if (!multi) {
            Log::Error("[Net] cannot create the transfer pool");
            return false;
        }
    }
    if (curl->multiAddHandle(static_cast<CURLM*>(multi), static_cast<CURL*>(request.easy)) != CURLM_OK) return false;
    running[request.easy] = &request;
    sentUrls.push_back(request.url);
    if (sentUrls.size() > RememberedUrls) sentUrls.pop_front();
    ++sentCount;
    return true;
}

void WebClient::Remove(WebRequest& request) {
    if (running.erase(request.easy) && multi)
        CurlLibrary::Get()->multiRemoveHandle(static_cast<CURLM*>(multi), static_cast<CURL*>(request.easy));
}

void WebClient::Poll() {
    if (running.empty() || !multi) return;
    const CurlLibrary* curl = CurlLibrary::Get();
    auto* pool = static_cast<CURLM*>(multi);
    int stillRunning = 0;
    curl->multiPerform(pool, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl->multiInfoRead(pool, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found = running.find(message->easy_handle);
        if (found == running.end()) continue;
        WebRequest* request = found->second;
        const int code = message->data.result;
        curl->multiRemoveHandle(pool, message->easy_handle);
        running.erase(found);
        request->Finish(code);
    }
}

} // namespace engine
