#include "settings/FilterSampleTest.hpp"

#include "core/base/Text.hpp"
#include "core/text/L10n.hpp"

namespace tovrin::FilterSampleTest {

std::string senderDomain(std::string_view from) {
    const std::string sender = text::trimmed(from);
    const auto at = sender.rfind('@');
    if (at == std::string::npos) {
        return sender;
    }
    std::string_view domain = std::string_view(sender).substr(at + 1);
    constexpr std::string_view edges = "> \"'";
    const auto first = domain.find_first_not_of(edges);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = domain.find_last_not_of(edges);
    return std::string(domain.substr(first, last - first + 1));
}

std::string status(const AIEmailExtraction& extraction, std::string_view senderDomain,
                   const L10n& l10n) {
    std::string label = text::trimmedNonEmpty(extraction.issuer.value_or(""))
                            .value_or(senderDomain.empty() ? l10n.pick("发件人", "Sender")
                                                           : std::string(senderDomain));
    if (const auto code = text::trimmedNonEmpty(extraction.otpCode.value_or(""))) {
        return "✓ " + label + " · " + *code;
    }
    if (const auto link = text::trimmedNonEmpty(extraction.magicLink.value_or(""))) {
        return "✓ " + label + " · " + *link;
    }
    if (extraction.isVerification) {
        return "✓ " + label;
    }
    return "✗ " + l10n.pick("未识别到验证码", "No verification code detected");
}

} // namespace tovrin::FilterSampleTest
