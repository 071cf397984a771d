#include "core/base/Base64.hpp"
#include "core/base/Url.hpp"
#include "core/totp/MigrationPayload.hpp"
#include "core/totp/TotpError.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Arbitrary bytes as a migration link, and as the protobuf payload of one, so
// that the fuzzer reaches the payload reader directly: only TotpError may
// come out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        (void)tovrin::TotpEngine::parseMigrationURI(bytes);
    } catch (const tovrin::TotpError&) {
    }
    const std::string link = "otpauth-migration://offline?data=" +
                             tovrin::Url::percentEncoded(tovrin::base64::encode(bytes));
    try {
        (void)tovrin::TotpEngine::parseMigrationURI(link);
    } catch (const tovrin::TotpError&) {
    }
    return 0;
}
