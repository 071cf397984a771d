#include "core/net/CurlLibrary.hpp"

#include "core/net/HttpClient.hpp"

#include <dlfcn.h>
#include <optional>
#include <string>

namespace tovrin {
namespace {

// The name the linker records for the libcurl we build against.
constexpr const char* libraryName = "libcurl.so.4";

// The oldest libcurl the client can use: CURLOPT_PROTOCOLS_STR and
// CURLOPT_REDIR_PROTOCOLS_STR came with 7.85.0 (the protocol limits, and with
// them the refusal of https-to-http redirects, are set through them); older
// releases also still sent a custom Authorization header to another port or
// scheme after a redirect (fixed in 7.83.0). curl_multi_poll (7.66.0) and
// curl_multi_wakeup (7.68.0) are older than that.
constexpr unsigned oldestVersion = 0x075500;
constexpr const char* oldestVersionText = "7.85.0";

template <class Function> void resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function == nullptr) {
        throw HttpTransportError(HttpTransportError::Kind::other,
                                 std::string("libcurl 缺少 ") + name);
    }
}

CurlLibrary open() {
    // Never closed: its handles may outlive any one request.
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        throw HttpTransportError(HttpTransportError::Kind::other,
                                 std::string("无法加载 ") + libraryName +
                                     (reason != nullptr ? std::string("：") + reason : ""));
    }
    decltype(&curl_version_info) versionInfo = nullptr;
    resolve(library, "curl_version_info", versionInfo);
    const curl_version_info_data* version = versionInfo(CURLVERSION_NOW);
    if (version == nullptr || version->version_num < oldestVersion) {
        throw HttpTransportError(
            HttpTransportError::Kind::other,
            std::string("libcurl ") +
                (version != nullptr && version->version != nullptr ? version->version : "") +
                " 版本过旧，至少需要 " + oldestVersionText);
    }
    CurlLibrary curl{};
    decltype(&curl_global_init) globalInit = nullptr;
    resolve(library, "curl_global_init", globalInit);
    resolve(library, "curl_easy_init", curl.easyInit);
    resolve(library, "curl_easy_setopt", curl.easySetopt);
    resolve(library, "curl_easy_getinfo", curl.easyGetinfo);
    resolve(library, "curl_easy_strerror", curl.easyStrerror);
    resolve(library, "curl_easy_cleanup", curl.easyCleanup);
    resolve(library, "curl_multi_init", curl.multiInit);
    resolve(library, "curl_multi_add_handle", curl.multiAddHandle);
    resolve(library, "curl_multi_remove_handle", curl.multiRemoveHandle);
    resolve(library, "curl_multi_perform", curl.multiPerform);
    resolve(library, "curl_multi_poll", curl.multiPoll);
    resolve(library, "curl_multi_wakeup", curl.multiWakeup);
    resolve(library, "curl_multi_info_read", curl.multiInfoRead);
    resolve(library, "curl_multi_cleanup", curl.multiCleanup);
    resolve(library, "curl_slist_append", curl.slistAppend);
    resolve(library, "curl_slist_free_all", curl.slistFreeAll);
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        throw HttpTransportError(HttpTransportError::Kind::other, "libcurl 初始化失败");
    }
    return curl;
}

} // namespace

const CurlLibrary& CurlLibrary::get() {
    // A failed load throws out of the initialisation, so the next request
    // tries again.
    static const CurlLibrary curl = open();
    return curl;
}

} // namespace tovrin
