#include "engine/net/WebClient.h"

#include <mutex>

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

namespace engine {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// curl is set up on the first request, so a game that never goes online never pays for it.
WebClient::WebClient() = default;

WebClient::~WebClient() {
    // Requests that outlive the client end as failed rather than dangling.
    auto left = running;
    for (auto& [handle, request] : left) {
        if (multi) curl_multi_remove_handle(static_cast<CURLM*>(multi), static_cast<CURL*>(handle));
        request->Detach();
    }
    running.clear();
    if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
}

bool WebClient::Add(WebRequest& request) {
    if (!multi) {
        GlobalInit();
        multi = curl_multi_init();
        if (!multi) {
            Log::Error("[Net] cannot create the transfer pool");
            return false;
        }
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), static_cast<CURL*>(request.easy)) != CURLM_OK) return false;
    running[request.easy] = &request;
    sentUrls.push_back(request.url);
    if (sentUrls.size() > RememberedUrls) sentUrls.pop_front();
    ++sentCount;
    return true;
}

void WebClient::Remove(WebRequest& request) {
    if (running.erase(request.easy) && multi)
        curl_multi_remove_handle(static_cast<CURLM*>(multi), static_cast<CURL*>(request.easy));
}

void WebClient::Poll() {
    if (running.empty() || !multi) return;
    auto* pool = static_cast<CURLM*>(multi);
    int stillRunning = 0;
    curl_multi_perform(pool, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(pool, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found = running.find(message->easy_handle);
        if (found == running.end()) continue;
        WebRequest* request = found->second;
        const int code = message->data.result;
        curl_multi_remove_handle(pool, message->easy_handle);
        running.erase(found);
        request->Finish(code);
    }
}

} // namespace engine
