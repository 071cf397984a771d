#include "core/base/Text.hpp"
#include "core/mail/EmailOtpExtractor.hpp"
#include "core/mime/MimeParser.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary bytes as a fetched message: parsing never fails, every text that
// comes out is valid UTF-8 within its bounds, and the extractor takes it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tovrin;
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const Date now = dateFromSeconds(1'700'000'000);
    const ParsedEmail email = MimeParser::parse(message, [now] { return now; });
    for (const std::string* field :
         {&email.from, &email.senderDomain, &email.subject, &email.textBody, &email.htmlBody,
          &email.combinedText, &email.preview}) {
        if (!text::isValidUtf8(*field)) {
            __builtin_trap();
        }
    }
    if (text::characterCount(email.combinedText) > MimeParser::combinedTextCharacters ||
        text::characterCount(email.preview) > MimeParser::previewCharacters ||
        email.preview.find('\n') != std::string::npos) {
        __builtin_trap();
    }
    (void)EmailOtpExtractor::extract(email.subject, email.combinedText);
    return 0;
}
