/*
 * Resolves the libcurl functions the web code calls at run time and hands them out as one table of
 * pointers. The first Get runs Open, which loads the library, looks up each name through Bind and
 * then starts curl. The outcome, good or bad, stays in one process-wide Loaded, so a failed load
 * is not tried again: later calls return null with the same stored reason.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The runtime name of Debian's libcurl4 (the soname the headers were built for).
constexpr const char* LibraryFile = "libcurl.so.4";

struct Loaded {
    CurlLibrary api;
    bool ok = false;
    std::string error;
};

// F is deduced from the field, so the cast gives the symbol the signature from curl's header;
// dlsym itself matches only the name. A failure writes error only while it is empty, which keeps
// the first missing name met.
template <class F>
bool Bind(void* library, const char* name, F& into, std::string& error) {
    into = reinterpret_cast<F>(dlsym(library, name));
    if (!into && error.empty()) error = std::string(LibraryFile) + " has no " + name;
    return into != nullptr;
}

Loaded Open() {
    Loaded loaded;
    // Kept open for the life of the process: transfers and their callbacks may run until exit.
    void* library = dlopen(LibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // Reading dlerror clears its message, so it is called once and the result serves both the
        // test and the text.
        const char* reason = dlerror();
        loaded.error = std::string("cannot load ") + LibraryFile + (reason ? std::string(": ") + reason : std::string());
        Log::Error("[Net] " + loaded.error + "; web requests fail (install the Debian package libcurl4)");
        return loaded;
    }
    CurlLibrary& api = loaded.api;
    decltype(&curl_global_init) globalInit = nullptr;
    std::string& e = loaded.error;
    // The single & runs each lookup even after one has failed, where && would stop there.
    const bool bound = Bind(library, "curl_global_init", globalInit, e) & Bind(library, "curl_easy_init", api.easyInit, e) &
                       Bind(library, "curl_easy_cleanup", api.easyCleanup, e) &
                       Bind(library, "curl_easy_setopt", api.easySetopt, e) &
                       Bind(library, "curl_easy_getinfo", api.easyGetinfo, e) &
                       Bind(library, "curl_easy_strerror", api.easyStrerror, e) &
                       Bind(library, "curl_multi_init", api.multiInit, e) &
                       Bind(library, "curl_multi_cleanup", api.multiCleanup, e) &
                       Bind(library, "curl_multi_add_handle", api.multiAddHandle, e) &
                       Bind(library, "curl_multi_remove_handle", api.multiRemoveHandle, e) &
                       Bind(library, "curl_multi_perform", api.multiPerform, e) &
                       Bind(library, "curl_multi_info_read", api.multiInfoRead, e);
    if (!bound) {
        Log::Error("[Net] " + loaded.error + "; web requests fail");
        return loaded;
    }
    // Starting curl has to come before any transfer is made.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.error = "libcurl did not start";
        Log::Error("[Net] " + loaded.error + "; web requests fail");
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

} // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Open(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace engine
