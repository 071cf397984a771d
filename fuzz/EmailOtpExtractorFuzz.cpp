#include "core/base/Text.hpp"
#include "core/mail/EmailOtpExtractor.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary bytes as a subject (up to the first line break) and a body: the
// extractor never fails, a code it gives is clean and plausible, and a link
// is an http or https address.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tovrin;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto lineEnd = input.find('\n');
    const std::string_view subject = input.substr(0, lineEnd);
    const std::string_view body =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    const RegexOtpResult result = EmailOtpExtractor::extract(subject, body);
    if (result.otpCode && (!EmailOtpExtractor::isPlausibleCode(*result.otpCode) ||
                           result.otpCode->find_first_of(" -\t\r\n") != std::string::npos)) {
        __builtin_trap();
    }
    if (result.magicLink && !result.magicLink->starts_with("http://") &&
        !result.magicLink->starts_with("https://")) {
        __builtin_trap();
    }
    if (result.otpCode && !text::isValidUtf8(*result.otpCode)) {
        __builtin_trap();
    }
    return 0;
}
