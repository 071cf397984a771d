#pragma once

#include <curl/curl.h>

namespace tovrin {

// libcurl, opened the first time a request goes out. The application spends
// most of its life polling mail over IMAP, which needs no HTTP: until a WebDAV
// sync or a chat request, libcurl and the libraries it brings (a second TLS
// stack, Kerberos, LDAP, SSH, RTMP, ...) stay out of the process and its
// memory.
struct CurlLibrary {
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_wakeup) multiWakeup;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;

    // Opened and initialised once per process, from any thread; an
    // HttpTransportError when the library cannot be loaded.
    static const CurlLibrary& get();
};

} // namespace tovrin
