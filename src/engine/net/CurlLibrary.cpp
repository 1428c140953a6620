/*
 * Opens libcurl at run time and fills a table of function pointers that WebClient calls through.
 * Get passes Open to RuntimeLibrary::OpenOnce; Open loads the library, binds the functions, runs
 * curl's global set-up and only then marks the table ok. A failure at one of these stages stores
 * its reason, logs it and returns early.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeLibrary.h"

namespace engine {
namespace {

// The runtime name of Debian's libcurl4 (the soname the headers were built for).
constexpr const char* LibraryFile = "libcurl.so.4";

RuntimeLibrary::Loaded<CurlLibrary> Open() {
    RuntimeLibrary::Loaded<CurlLibrary> loaded;
    RuntimeLibrary library(LibraryFile);
    if (!library.IsOpen()) {
        loaded.error = library.Error();
        Log::Error("[Net] " + loaded.error + "; web requests fail (install the Debian package libcurl4)");
        return loaded;
    }
    CurlLibrary& api = loaded.api;
    decltype(&curl_global_init) globalInit = nullptr;
    // A single & evaluates both sides where && would stop at the first failure, so all twelve
    // lookups run and bound is true only if each one succeeded.
    const bool bound = library.Bind("curl_global_init", globalInit) & library.Bind("curl_easy_init", api.easyInit) &
                       library.Bind("curl_easy_cleanup", api.easyCleanup) &
                       library.Bind("curl_easy_setopt", api.easySetopt) &
                       library.Bind("curl_easy_getinfo", api.easyGetinfo) &
                       library.Bind("curl_easy_strerror", api.easyStrerror) &
                       library.Bind("curl_multi_init", api.multiInit) &
                       library.Bind("curl_multi_cleanup", api.multiCleanup) &
                       library.Bind("curl_multi_add_handle", api.multiAddHandle) &
                       library.Bind("curl_multi_remove_handle", api.multiRemoveHandle) &
                       library.Bind("curl_multi_perform", api.multiPerform) &
                       library.Bind("curl_multi_info_read", api.multiInfoRead);
    if (!bound) {
        loaded.error = library.Error();
        Log::Error("[Net] " + loaded.error + "; web requests fail");
        return loaded;
    }
    // libcurl needs its global set-up before its other functions are used, so it runs before the
    // table can reach a caller.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.error = "libcurl did not start";
        Log::Error("[Net] " + loaded.error + "; web requests fail");
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

} // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) { return RuntimeLibrary::OpenOnce(Open, error); }

} // namespace engine
