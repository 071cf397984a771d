#include "core/base/Text.hpp"
#include "core/base/Url.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary bytes through the URL parser, which reads QR codes, pasted links
// and mail: nothing may throw, a parsed reference must give back its text
// exactly, and its decoded parts must be valid to use.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)tovrin::Url::isWebLink(text);
    const std::optional<tovrin::Url> url = tovrin::Url::parse(text);
    if (!url) {
        return 0;
    }
    if (url->text() != text || tovrin::Url::parse(url->text()) != url) {
        __builtin_trap();
    }
    (void)url->decodedPath();
    for (const tovrin::UrlQueryItem& item : url->queryItems()) {
        (void)item;
    }
    const std::string encoded = tovrin::Url::percentEncoded(text);
    const std::optional<std::string> expected =
        tovrin::text::isValidUtf8(text) ? std::optional<std::string>(text) : std::nullopt;
    if (tovrin::Url::percentDecoded(encoded) != expected || !tovrin::Url::parse(encoded)) {
        __builtin_trap();
    }
    return 0;
}
