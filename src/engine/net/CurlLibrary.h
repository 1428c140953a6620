#pragma once
// libcurl, opened on the first web request rather than linked: it brings some thirty libraries
// (TLS, Kerberos, LDAP, SSH) that every start would otherwise map and relocate before the
// first frame, while most sessions send nothing until a player opens the leaderboard.
#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;

    // Opened and set up (curl_global_init) once, on the first call from any thread; null when
    // the library is missing or lacks a function, with the reason in `error` and one log line.
    static const CurlLibrary* Get(std::string* error = nullptr);
};

} // namespace engine
