#include "core/net/HttpClient.hpp"

#include "core/base/Base64.hpp"
#include "core/base/CryptoLibrary.hpp"
#include "core/base/Url.hpp"
#include "core/base/Wipe.hpp"
#include "core/net/CurlLibrary.hpp"
#include "core/net/HttpClientHook.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <curl/curl.h>
#include <dlfcn.h>
#include <memory>
#include <openssl/ssl.h>

namespace tovrin {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmedBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// RFC 9110 token characters: what a method or a header name may hold. Anything
// else (a colon, a blank, CR or LF) could end the line early and smuggle in
// headers of the sender's choosing.
bool isToken(std::string_view text) {
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               extra.find(c) != std::string_view::npos;
    });
}

bool isSafeHeaderValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::optional<std::string> extraTrustedCaFile() {
    if (HttpClientHook::extraTrustedCaFile == nullptr) {
        return std::nullopt;
    }
    return HttpClientHook::extraTrustedCaFile();
}

bool isHttps(const std::string& url) {
    const std::optional<Url> parsed = Url::parse(url);
    return parsed && parsed->scheme && equalsIgnoringCase(*parsed->scheme, "https");
}

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { CurlLibrary::get().easyCleanup(handle); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* handle) const { CurlLibrary::get().multiCleanup(handle); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const {
        // The header lines carry the credentials.
        for (curl_slist* item = list; item != nullptr; item = item->next) {
            wipeBytes(item->data, std::strlen(item->data));
        }
        CurlLibrary::get().slistFreeAll(list);
    }
};

void checkUrl(const std::string& url) {
    const std::optional<Url> parsed = Url::parse(url);
    if (!parsed || !parsed->scheme) {
        throw HttpTransportError(HttpTransportError::Kind::invalidRequest, "");
    }
    if (!equalsIgnoringCase(*parsed->scheme, "http") &&
        !equalsIgnoringCase(*parsed->scheme, "https")) {
        throw HttpTransportError(HttpTransportError::Kind::unsupportedScheme, "");
    }
    if (!parsed->hasHost()) {
        throw HttpTransportError(HttpTransportError::Kind::invalidRequest, "");
    }
}

bool hasHeader(const HttpRequest& request, std::string_view name) {
    return std::any_of(
        request.headers.begin(), request.headers.end(),
        [&](const HttpHeader& header) { return equalsIgnoringCase(header.name, name); });
}

void append(std::unique_ptr<curl_slist, CurlListDeleter>& list, const std::string& line) {
    curl_slist* extended = CurlLibrary::get().slistAppend(list.get(), line.c_str());
    if (extended == nullptr) {
        throw HttpTransportError(HttpTransportError::Kind::other, "");
    }
    list.release();
    list.reset(extended);
}

std::unique_ptr<curl_slist, CurlListDeleter> headerList(const HttpRequest& request) {
    std::unique_ptr<curl_slist, CurlListDeleter> list;
    // curl would otherwise wait for "100 Continue" before larger bodies, a
    // round trip that some servers never answer.
    append(list, "Expect:");
    if (request.body && !hasHeader(request, "Content-Type")) {
        // Without this curl labels every body as a form.
        append(list, "Content-Type:");
    }
    if (request.basicCredentials && !hasHeader(request, "Authorization")) {
        // curl drops this header by itself when a redirect leads to another
        // host, port or scheme, so the credentials stay with the configured
        // server.
        const auto& credentials = *request.basicCredentials;
        const Wiped<std::string> pair{credentials.username + ":" + credentials.password};
        const Wiped<std::string> encoded{base64::encode(pair.value)};
        Wiped<std::string> line{"Authorization: Basic "};
        appendWiping(line.value, encoded.value);
        append(list, line.value);
    }
    for (const auto& header : request.headers) {
        if (!isToken(header.name) || !isSafeHeaderValue(header.value)) {
            throw HttpTransportError(HttpTransportError::Kind::invalidRequest, "");
        }
        // "Name;" is curl's spelling of a header with an empty value.
        append(list, header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
    }
    return list;
}

// The most header bytes the answers to one request may bring, redirects
// included. libcurl stops on its own at 300 KB of headers in one request and at
// 100 KB in one line, but reports either as a failed read or as running out of
// memory. A line counts once it has arrived, so staying more than one line
// under libcurl's sum means this limit is always the one that is met.
constexpr std::size_t maxHeaderBytes = 160 * 1024;

struct Transfer {
    HttpResponse response;
    std::size_t maxBodySize = 0;
    bool bodyTooLarge = false;
    std::size_t headerBytes = 0;
    bool headersTooLarge = false;
    // The empty line after the latest status line has arrived.
    bool headerBlockEnded = false;
    // The Location of the latest redirect answer, to name where a refused
    // redirect pointed.
    std::optional<std::string> redirectLocation{};
    bool inRedirectAnswer = false;
};

// The host of a plain-http address a redirect pointed at, or nothing. Only
// the host: the rest may carry user names, passwords or query tokens.
std::optional<std::string> plainHttpHost(const std::optional<std::string>& location) {
    if (!location) {
        return std::nullopt;
    }
    const std::optional<Url> parsed = Url::parse(*location);
    if (!parsed || !parsed->scheme || !equalsIgnoringCase(*parsed->scheme, "http")) {
        return std::nullopt;
    }
    return parsed->host;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (length > transfer->maxBodySize - transfer->response.body.size()) {
        // Taking fewer bytes than given makes curl abort the transfer.
        transfer->bodyTooLarge = true;
        return 0;
    }
    transfer->response.body.append(data, length);
    return length;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    transfer->headerBytes += line.size();
    if (transfer->headerBytes > maxHeaderBytes) {
        // Taking fewer bytes than given makes curl abort the transfer.
        transfer->headersTooLarge = true;
        return 0;
    }
    if (line == "\r\n" || line == "\n") {
        transfer->headerBlockEnded = true;
    } else if (line.starts_with("HTTP/")) {
        transfer->headerBlockEnded = false;
        // A new answer begins (after a redirect or an interim answer): only
        // the last one's headers count.
        transfer->response.headers.clear();
        const auto space = line.find(' ');
        transfer->inRedirectAnswer =
            space != std::string_view::npos && line.substr(space + 1).starts_with('3');
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        HttpHeader header{std::string(trimmedBlanks(line.substr(0, colon))),
                          std::string(trimmedBlanks(line.substr(colon + 1)))};
        if (transfer->inRedirectAnswer && equalsIgnoringCase(header.name, "Location")) {
            transfer->redirectLocation = header.value;
        }
        transfer->response.headers.push_back(std::move(header));
    }
    return size * count;
}

// libssl is libcurl's, loaded with it: the program does not link it (the
// IMAP client's TLS is a module of its own), so its function is looked up in
// the copy that is there while a transfer runs.
X509_STORE* certificateStore(SSL_CTX* context) {
    using GetCertStore = X509_STORE* (*)(const SSL_CTX*);
    static const GetCertStore getCertStore = []() -> GetCertStore {
        void* ssl = dlopen("libssl.so.3", RTLD_NOW | RTLD_NOLOAD);
        return ssl != nullptr ? reinterpret_cast<GetCertStore>(dlsym(ssl, "SSL_CTX_get_cert_store"))
                              : nullptr;
    }();
    return getCertStore != nullptr ? getCertStore(context) : nullptr;
}

CURLcode trustExtraCa(CURL*, void* sslContext, void* user) {
    const auto* file = static_cast<const std::string*>(user);
    X509_STORE* store = certificateStore(static_cast<SSL_CTX*>(sslContext));
    try {
        if (store == nullptr || CryptoLibrary::get().storeLoadFile(store, file->c_str()) != 1) {
            return CURLE_SSL_CACERT_BADFILE;
        }
    } catch (const CryptoLibraryError&) {
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

HttpTransportError::Kind kindOf(CURLcode code) {
    using Kind = HttpTransportError::Kind;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return Kind::timedOut;
    case CURLE_ABORTED_BY_CALLBACK:
        return Kind::cancelled;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return Kind::unsupportedScheme;
    case CURLE_TOO_MANY_REDIRECTS:
        return Kind::tooManyRedirects;
    case CURLE_URL_MALFORMAT:
        return Kind::invalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return Kind::connectionFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return Kind::tlsFailure;
    default:
        return Kind::other;
    }
}

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t mebibyte = 1024 * 1024;
    return bytes % mebibyte == 0 ? std::to_string(bytes / mebibyte) + " MiB"
                                 : std::to_string(bytes) + " 字节";
}

template <typename Value> void setOption(CURL* easy, CURLoption option, Value value) {
    if (CurlLibrary::get().easySetopt(easy, option, value) != CURLE_OK) {
        throw HttpTransportError(HttpTransportError::Kind::other, "");
    }
}

} // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    for (const auto& entry : headers) {
        if (equalsIgnoringCase(entry.name, name)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

HttpTransportError::HttpTransportError(Kind kind, std::string detail)
    : kind_(kind), detail_(std::move(detail)) {}

std::string HttpTransportError::description() const {
    std::string text;
    switch (kind_) {
    case Kind::invalidRequest:
        text = "无效的 HTTP 请求";
        break;
    case Kind::unsupportedScheme:
        text = "只支持 http 与 https 地址";
        break;
    case Kind::insecureRedirect:
        // The detail is the host alone and is the point of the message.
        return "服务器将 HTTPS 请求重定向到了不加密的 HTTP 地址：" + detail_;
    case Kind::timedOut:
        text = "请求超时";
        break;
    case Kind::cancelled:
        text = "请求已取消";
        break;
    case Kind::connectionFailed:
        text = "无法连接到服务器";
        break;
    case Kind::tlsFailure:
        text = "TLS 安全连接失败";
        break;
    case Kind::tooManyRedirects:
        text = "重定向次数过多";
        break;
    case Kind::bodyTooLarge:
        text = "服务器的回应过大";
        break;
    case Kind::headersTooLarge:
        text = "服务器的回应头过大";
        break;
    case Kind::other:
        text = "网络请求失败";
        break;
    }
    if (!detail_.empty()) {
        text += "（" + detail_ + "）";
    }
    return text;
}

namespace HttpClient {

HttpResponse send(const HttpRequest& request, std::stop_token stop) {
    using Kind = HttpTransportError::Kind;
    if (!isToken(request.method)) {
        throw HttpTransportError(Kind::invalidRequest, "");
    }
    checkUrl(request.url);
    if (stop.stop_requested()) {
        throw HttpTransportError(Kind::cancelled, "");
    }
    const CurlLibrary& curl = CurlLibrary::get();

    std::unique_ptr<CURL, CurlEasyDeleter> easyHandle(curl.easyInit());
    std::unique_ptr<CURLM, CurlMultiDeleter> multiHandle(curl.multiInit());
    if (!easyHandle || !multiHandle) {
        throw HttpTransportError(Kind::other, "");
    }
    CURL* easy = easyHandle.get();
    CURLM* multi = multiHandle.get();

    Transfer transfer{.response = {}, .maxBodySize = request.maxBodySize};
    char errorText[CURL_ERROR_SIZE] = {};
    const auto headers = headerList(request);
    const std::optional<std::string> extraCa = extraTrustedCaFile();
    const bool startsEncrypted = isHttps(request.url);

    setOption(easy, CURLOPT_URL, request.url.c_str());
    setOption(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // What went out encrypted stays encrypted: a redirect from https to
    // http would hand the body and the credentials to anyone on the way.
    // curl refuses it before it connects.
    setOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, startsEncrypted ? "https" : "http,https");
    setOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
    setOption(easy, CURLOPT_MAXREDIRS, 10L);
    setOption(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
    setOption(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    setOption(easy, CURLOPT_NOSIGNAL, 1L);
    setOption(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    setOption(easy, CURLOPT_ERRORBUFFER, errorText);
    setOption(easy, CURLOPT_HTTPHEADER, headers.get());
    setOption(easy, CURLOPT_WRITEFUNCTION, onBody);
    setOption(easy, CURLOPT_WRITEDATA, &transfer);
    setOption(easy, CURLOPT_HEADERFUNCTION, onHeader);
    setOption(easy, CURLOPT_HEADERDATA, &transfer);
    if (extraCa) {
        setOption(easy, CURLOPT_SSL_CTX_FUNCTION, trustExtraCa);
        setOption(easy, CURLOPT_SSL_CTX_DATA, &*extraCa);
    }

    if (request.method == "HEAD") {
        setOption(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method == "GET" && !request.body) {
        setOption(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // Every other method, and any request with a body, goes out with the
        // body as given; POST keeps curl's handling of redirects after a POST.
        if (request.method != "POST") {
            setOption(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            // Otherwise curl turns the request into a GET after a 301, 302 or
            // 303 but keeps this method's name: a PUT would go out without its
            // body and replace the file with nothing.
            setOption(easy, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
        }
        if (request.body || request.method == "POST") {
            static const std::string noBody;
            const std::string& body = request.body ? *request.body : noBody;
            setOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            setOption(easy, CURLOPT_POSTFIELDS, body.data());
        }
    }

    if (curl.multiAddHandle(multi, easy) != CURLM_OK) {
        throw HttpTransportError(Kind::other, "");
    }
    bool cancelled = false;
    {
        // A stop request wakes the poll below at once, whatever the transfer
        // is waiting for; the callback is gone before the handles are freed.
        std::stop_callback wake(stop, [&curl, multi] { curl.multiWakeup(multi); });
        int running = 1;
        while (running > 0) {
            if (stop.stop_requested()) {
                cancelled = true;
                break;
            }
            if (curl.multiPerform(multi, &running) != CURLM_OK) {
                break;
            }
            if (running > 0 && curl.multiPoll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
                break;
            }
        }
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    if (!cancelled) {
        int queued = 0;
        result = CURLE_FAILED_INIT;
        while (CURLMsg* message = curl.multiInfoRead(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
            }
        }
    }
    curl.multiRemoveHandle(multi, easy);
    if (transfer.bodyTooLarge) {
        // The handle, and with it the connection, goes when this returns.
        throw HttpTransportError(Kind::bodyTooLarge, "超过 " + sizeText(request.maxBodySize));
    }
    // A single header line longer than libcurl's line buffer ends the
    // transfer as "out of memory" before this client sees the line.
    if (transfer.headersTooLarge || (result == CURLE_OUT_OF_MEMORY && !transfer.headerBlockEnded)) {
        throw HttpTransportError(Kind::headersTooLarge, "");
    }
    if (result == CURLE_UNSUPPORTED_PROTOCOL && startsEncrypted) {
        if (std::optional<std::string> host = plainHttpHost(transfer.redirectLocation)) {
            throw HttpTransportError(Kind::insecureRedirect, std::move(*host));
        }
    }
    if (result != CURLE_OK) {
        std::string detail;
        if (!cancelled) {
            detail = errorText[0] != '\0' ? errorText : curl.easyStrerror(result);
        }
        throw HttpTransportError(kindOf(result), detail);
    }
    long status = 0;
    curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0) {
        throw HttpTransportError(Kind::connectionFailed, "");
    }
    transfer.response.statusCode = static_cast<int>(status);
    return std::move(transfer.response);
}

} // namespace HttpClient

} // namespace tovrin
