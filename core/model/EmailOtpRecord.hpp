#pragma once

#include "core/base/Date.hpp"
#include "core/base/Json.hpp"
#include "core/model/AIEmailExtraction.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// One fetched verification mail with the code and link found in it.
struct EmailOtpRecord {
    // Seconds a used record stays visible, and seconds after receipt at
    // which any record counts as expired.
    static constexpr double usedGraceSeconds = 30.0;
    static constexpr double maxAgeSeconds = 600.0;

    std::string id{}; // the account's id, ":" and the UID in decimal
    std::string accountId{};
    std::string accountEmail{}; // the account's username at fetch time
    std::uint32_t uid = 0;
    std::string from{};
    std::string senderDomain{};
    std::string subject{};
    std::string bodyPreview{};
    std::string bodyText{};
    Date receivedAt{};
    std::optional<std::string> regexOtpCode{};
    std::optional<std::string> regexMagicLink{};
    std::optional<AIEmailExtraction> aiExtraction{};
    bool aiAttempted = false;     // an AI extraction ran, whatever it gave
    std::optional<Date> usedAt{}; // the user copied the code or opened the link

    // The regular-expression code and link trimmed, blank ones absent;
    // everything else as given.
    static EmailOtpRecord make(EmailOtpRecord fields);

    // Expired once used `usedGrace` seconds ago (a negative grace turns this
    // rule off) or received `maxAge` seconds ago (0 or less turns it off).
    bool isExpired(Date now, double usedGrace, double maxAge) const;

    // The AI's code wins; an AI verdict that the mail is no verification
    // mail hides the regular-expression code; otherwise that code.
    std::optional<std::string> bestOtpCode() const;
    // The same precedence for links, where only http and https links with a
    // host count: the link is opened, and it comes from outside mail.
    std::optional<std::string> bestMagicLink() const;
    bool isActionable() const;

    std::string displayIssuer() const;  // "未知发件人" when nothing names the sender
    std::string displaySummary() const; // "（无主题）" when there is nothing to show
    // Case-insensitive search over issuer, sender, subject, summary, code and
    // account; a blank query matches every record. Body and link are not searched.
    bool matches(std::string_view query) const;

    bool operator==(const EmailOtpRecord&) const = default;
};

template <> struct json::Codec<EmailOtpRecord> {
    static EmailOtpRecord decode(const Value& value);
    static bool matches(const Value& value, const EmailOtpRecord& expected);
    static void encode(Writer& writer, const EmailOtpRecord& record);
};

} // namespace tovrin
