#include "core/model/EmailOtpRecord.hpp"

#include "core/base/Text.hpp"
#include "core/base/Url.hpp"

#include <chrono>

namespace tovrin {
namespace {

// The first text that is not blank, trimmed.
std::string firstNonBlank(std::initializer_list<const std::string*> candidates,
                          std::string_view fallback) {
    for (const std::string* candidate : candidates) {
        if (candidate != nullptr) {
            if (auto text = trimmedNonEmpty(*candidate)) {
                return *text;
            }
        }
    }
    return std::string(fallback);
}

std::optional<std::string> webLink(std::optional<std::string> link) {
    if (link && !Url::isWebLink(*link)) {
        return std::nullopt;
    }
    return link;
}

} // namespace

EmailOtpRecord EmailOtpRecord::make(EmailOtpRecord fields) {
    fields.regexOtpCode = text::trimmedIfPresent(fields.regexOtpCode);
    fields.regexMagicLink = text::trimmedIfPresent(fields.regexMagicLink);
    return fields;
}

bool EmailOtpRecord::isExpired(Date now, double usedGrace, double maxAge) const {
    if (usedAt && usedGrace >= 0 && secondsBetween(*usedAt, now) >= usedGrace) {
        return true;
    }
    return maxAge > 0 && secondsBetween(receivedAt, now) >= maxAge;
}

std::optional<std::string> EmailOtpRecord::bestOtpCode() const {
    if (aiExtraction) {
        if (auto code = text::trimmedIfPresent(aiExtraction->otpCode)) {
            return code;
        }
        if (!aiExtraction->isVerification) {
            return std::nullopt;
        }
    }
    return text::trimmedIfPresent(regexOtpCode);
}

std::optional<std::string> EmailOtpRecord::bestMagicLink() const {
    if (aiExtraction) {
        if (auto link = webLink(text::trimmedIfPresent(aiExtraction->magicLink))) {
            return link;
        }
        if (!aiExtraction->isVerification) {
            return std::nullopt;
        }
    }
    return webLink(text::trimmedIfPresent(regexMagicLink));
}

bool EmailOtpRecord::isActionable() const {
    return bestOtpCode() || bestMagicLink();
}

std::string EmailOtpRecord::displayIssuer() const {
    const std::string* aiIssuer =
        aiExtraction && aiExtraction->issuer ? &*aiExtraction->issuer : nullptr;
    return firstNonBlank({aiIssuer, &senderDomain, &from}, "未知发件人");
}

std::string EmailOtpRecord::displaySummary() const {
    const std::string* aiSummary =
        aiExtraction && aiExtraction->summary ? &*aiExtraction->summary : nullptr;
    return firstNonBlank({aiSummary, &subject, &bodyPreview}, "（无主题）");
}

bool EmailOtpRecord::matches(std::string_view query) const {
    const std::string needle = text::lowercased(text::trimmed(query));
    if (needle.empty()) {
        return true;
    }
    const auto contains = [&needle](const std::string& haystack) {
        return text::lowercased(haystack).find(needle) != std::string::npos;
    };
    if (contains(displayIssuer()) || contains(senderDomain) || contains(from) ||
        contains(subject) || contains(displaySummary())) {
        return true;
    }
    const std::optional<std::string> code = bestOtpCode();
    return (code && contains(*code)) || contains(accountEmail);
}

EmailOtpRecord json::Codec<EmailOtpRecord>::decode(const Value& value) {
    const ObjectReader reader(value);
    return EmailOtpRecord{
        .id = reader.required<std::string>("id"),
        .accountId = reader.required<std::string>("accountId"),
        .accountEmail = reader.required<std::string>("accountEmail"),
        .uid = reader.required<std::uint32_t>("uid"),
        .from = reader.required<std::string>("from"),
        .senderDomain = reader.required<std::string>("senderDomain"),
        .subject = reader.required<std::string>("subject"),
        .bodyPreview = reader.required<std::string>("bodyPreview"),
        .bodyText = reader.required<std::string>("bodyText"),
        .receivedAt = reader.required<Date>("receivedAt"),
        // A stored blank code or link reads as none.
        .regexOtpCode = text::trimmedIfPresent(reader.optional<std::string>("regexOtpCode")),
        .regexMagicLink = text::trimmedIfPresent(reader.optional<std::string>("regexMagicLink")),
        .aiExtraction = reader.optional<AIEmailExtraction>("aiExtraction"),
        .aiAttempted = reader.valueOr("aiAttempted", false),
        .usedAt = reader.optional<Date>("usedAt"),
    };
}

bool json::Codec<EmailOtpRecord>::matches(const Value& value, const EmailOtpRecord& record) {
    const ObjectReader reader(value);
    return reader.requiredMatches("id", record.id) &&
           reader.requiredMatches("accountId", record.accountId) &&
           reader.requiredMatches("accountEmail", record.accountEmail) &&
           reader.requiredMatches("uid", record.uid) &&
           reader.requiredMatches("from", record.from) &&
           reader.requiredMatches("senderDomain", record.senderDomain) &&
           reader.requiredMatches("subject", record.subject) &&
           reader.requiredMatches("bodyPreview", record.bodyPreview) &&
           reader.requiredMatches("bodyText", record.bodyText) &&
           reader.requiredMatches("receivedAt", record.receivedAt) &&
           text::trimmedIfPresent(reader.optional<std::string>("regexOtpCode")) ==
               record.regexOtpCode &&
           text::trimmedIfPresent(reader.optional<std::string>("regexMagicLink")) ==
               record.regexMagicLink &&
           reader.optionalMatches("aiExtraction", record.aiExtraction) &&
           reader.valueOrMatches("aiAttempted", record.aiAttempted, false) &&
           reader.optionalMatches("usedAt", record.usedAt);
}

void json::Codec<EmailOtpRecord>::encode(Writer& writer, const EmailOtpRecord& record) {
    ObjectWriter(writer)
        .set("id", record.id)
        .set("accountId", record.accountId)
        .set("accountEmail", record.accountEmail)
        .set("uid", record.uid)
        .set("from", record.from)
        .set("senderDomain", record.senderDomain)
        .set("subject", record.subject)
        .set("bodyPreview", record.bodyPreview)
        .set("bodyText", record.bodyText)
        .set("receivedAt", record.receivedAt)
        .set("regexOtpCode", record.regexOtpCode)
        .set("regexMagicLink", record.regexMagicLink)
        .set("aiExtraction", record.aiExtraction)
        .set("aiAttempted", record.aiAttempted)
        .set("usedAt", record.usedAt)
        .write();
}

} // namespace tovrin
