/*
 * Holds the parts of the IMAP dialogue that need no connection: quoting arguments, building the
 * date criterion, and reading counts, UIDs, dates and message bytes out of replies. The reply
 * readers skip lines they cannot use and do not fail, so a partial answer gives a partial result.
 * Date work borrows a set of ICU formatters from a shared pool, while the two compiled patterns
 * are built once and used by all callers.
 */
#include "core/imap/ImapMailboxSession.hpp"

#include "core/base/ObjectPool.hpp"
#include "core/base/Regex.hpp"
#include "core/base/Text.hpp"
#include "core/imap/ImapNumber.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace tovrin::ImapMailboxSession {
namespace {

std::optional<std::uint32_t> parseUid(std::string_view digits) {
    return ImapNumber::parse<std::uint32_t>(digits);
}

// The pieces are views into `line`, which must outlive them. Runs of separators give no empty
// pieces: "* 12  EXISTS" split at spaces is "*", "12" and "EXISTS".
std::vector<std::string_view> splitAt(std::string_view line, bool anyWhitespace) {
    std::vector<std::string_view> pieces;
    const auto isSeparator = [anyWhitespace](char c) {
        return anyWhitespace
                   ? (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
                   : c == ' ';
    };
    std::size_t position = 0;
    while (position < line.size()) {
        while (position < line.size() && isSeparator(line[position])) {
            ++position;
        }
        std::size_t end = position;
        while (end < line.size() && !isSeparator(line[end])) {
            ++end;
        }
        // False when only separators were left at the end of the line.
        if (end > position) {
            pieces.push_back(line.substr(position, end - position));
        }
        position = end;
    }
    return pieces;
}

// `upper` must be upper case already. Comparing the sizes first keeps std::equal from reading past
// its end.
bool equalsIgnoringAsciiCase(std::string_view text, std::string_view upper) {
    return text.size() == upper.size() &&
           std::equal(text.begin(), text.end(), upper.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
           });
}

// en_US_POSIX formatters in GMT. ICU formatters keep a calendar of their own
// and are not safe to share while parsing, and a set costs milliseconds to
// build: a sync's short-lived threads borrow sets that outlive them.
struct DateFormats {
    // An entry is null when ICU could not build that formatter, so users test each one before use.
    std::array<std::unique_ptr<icu::SimpleDateFormat>, 4> internalDate;
    std::unique_ptr<icu::SimpleDateFormat> searchDay;

    DateFormats() {
        const icu::Locale posix("en_US_POSIX");
        const std::array<const char*, 4> patterns = {
            "d-MMM-yyyy HH:mm:ss Z", "dd-MMM-yyyy HH:mm:ss Z", "d-MMM-yyyy HH:mm:ss zzz",
            "dd-MMM-yyyy HH:mm:ss zzz"};
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            internalDate[i] = make(patterns[i], posix);
        }
        searchDay = make("dd-MMM-yyyy", posix);
    }

    static std::unique_ptr<icu::SimpleDateFormat> make(const char* pattern,
                                                       const icu::Locale& locale) {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                              locale, status);
        if (U_FAILURE(status)) {
            return nullptr;
        }
        // The formatter takes ownership of the zone. Strict parsing, set next, makes a day such as
        // 32-Jan an error where lenient parsing would roll it into February.
        format->adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
        format->setLenient(false);
        return format;
    }

    static ObjectPool<DateFormats>::Lease lease() {
        static ObjectPool<DateFormats> pool([] { return std::make_unique<DateFormats>(); });
        return pool.lease();
    }
};

const Regex& uidPattern() {
    static const Regex pattern(R"((?i)\bUID\s+([0-9]+)\b)", {.timeLimit = fixedPatternTimeLimit});
    return pattern;
}

const Regex& internalDatePattern() {
    static const Regex pattern(R"re((?i)\bINTERNALDATE\s+"([^"]+)")re",
                               {.timeLimit = fixedPatternTimeLimit});
    return pattern;
}

} // namespace

// Turns ab"c into "ab\"c" with its outer quotes. CR, LF and NUL are copied unchanged, so callers
// check the value with isSafeQuotedValue first.
std::string quoted(std::string_view value) {
    std::string result = "\"";
    for (const char c : value) {
        if (c == '\\' || c == '"') {
            result += '\\';
        }
        result += c;
    }
    result += '"';
    return result;
}

// The explicit length 3 is needed: built from the bare literal, the view would end before the NUL
// and never search for it.
bool isSafeQuotedValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Matches anywhere in the name, so imap.163.com counts as well as the bare domain.
bool sendsIdAfterLogin(std::string_view host) {
    const std::string lowered = text::lowercased(host);
    for (const std::string_view domain : {"163.com", "126.com", "yeah.net"}) {
        if (lowered.find(domain) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Reads lines such as "* 23 EXISTS". If several are present the last readable one wins, and
// without any the count is 0.
std::int64_t existsCount(const std::vector<std::string>& lines) {
    std::int64_t count = 0;
    for (const std::string& line : lines) {
        const auto pieces = splitAt(line, false);
        if (pieces.size() < 3 || pieces[0] != "*" ||
            !equalsIgnoringAsciiCase(pieces[2], "EXISTS")) {
            continue;
        }
        std::int64_t value = 0;
        const std::string_view number = pieces[1];
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // The number must fill the whole piece: "12x" stops early and the line is passed over.
        if (error == std::errc() && end == number.data() + number.size()) {
            count = value;
        }
    }
    return count;
}

// UIDs from several SEARCH lines are joined in the order received, duplicates included;
// fetchNewMessages sorts them and removes repeats. A bare "* SEARCH" adds nothing.
std::vector<std::uint32_t> searchUids(const std::vector<std::string>& lines) {
    constexpr std::string_view prefix = "* SEARCH";
    std::vector<std::uint32_t> uids;
    for (const std::string& line : lines) {
        if (line.size() < prefix.size() ||
            !equalsIgnoringAsciiCase(std::string_view(line).substr(0, prefix.size()), prefix)) {
            continue;
        }
        for (const std::string_view piece :
             splitAt(std::string_view(line).substr(prefix.size()), true)) {
            if (const auto uid = parseUid(piece)) {
                uids.push_back(*uid);
            }
        }
    }
    return uids;
}

// The two patterns are searched separately, so UID and INTERNALDATE may come in either order
// within a line. A UID without a readable date is left out, and fetchNewMessages then keeps that
// message whatever its age.
std::map<std::uint32_t, Date> internalDates(const std::vector<std::string>& lines) {
    std::map<std::uint32_t, Date> dates;
    for (const std::string& line : lines) {
        const icu::UnicodeString subject = text::toUnicode(line);
        std::optional<RegexMatch> uidMatch;
        std::optional<RegexMatch> dateMatch;
        try {
            uidMatch = uidPattern().firstMatch(subject);
            dateMatch = internalDatePattern().firstMatch(subject);
        } catch (const RegexTimeoutError&) {
            // A line too long to search in time says nothing usable.
            continue;
        }
        if (!uidMatch || !dateMatch) {
            continue;
        }
        const auto uid = parseUid(uidMatch->text(subject, 1));
        const auto date = parseInternalDate(dateMatch->text(subject, 1));
        if (uid && date) {
            dates[*uid] = *date;
        }
    }
    return dates;
}

std::optional<Date> parseInternalDate(std::string_view text) {
    // IMAP pads a one-digit day with a space, as in " 1-Jan", and the strict formatters should not
    // have to deal with it.
    const std::string value = text::trimmed(text);
    if (value.empty()) {
        return std::nullopt;
    }
    const icu::UnicodeString subject = icu::UnicodeString::fromUTF8(value);
    const auto formats = DateFormats::lease();
    for (const auto& format : formats->internalDate) {
        if (!format) {
            continue;
        }
        // Each pattern starts again at 0. It counts only if it consumed the whole text, so a date
        // followed by other characters is refused.
        icu::ParsePosition position(0);
        const UDate parsed = format->parse(subject, position);
        if (position.getErrorIndex() < 0 && position.getIndex() == subject.length()) {
            return dateFromMilliseconds(parsed);
        }
    }
    return std::nullopt;
}

// The message body is taken to be the largest literal in the reply; of equally long ones the first
// is kept. Its bytes are moved out, not copied, so the caller's list is spent afterwards.
std::optional<std::vector<std::uint8_t>>
messageLiteral(std::vector<std::vector<std::uint8_t>>&& literals) {
    if (literals.empty()) {
        return std::nullopt;
    }
    auto longest = literals.begin();
    for (auto it = literals.begin(); it != literals.end(); ++it) {
        if (it->size() > longest->size()) {
            longest = it;
        }
    }
    return std::move(*longest);
}

// SINCE compares whole days only. At 08:00 GMT on 10 March the result names 09-Mar, which reaches
// back 32 hours to that day's midnight. Without a formatter the date is missing, and if the server
// refuses that, fetchNewMessages goes on to the newest messages.
std::string sinceCriterion(Date now) {
    const Date dayBefore = now - std::chrono::seconds(86'400);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(dayBefore.time_since_epoch());
    icu::UnicodeString formatted;
    const auto formats = DateFormats::lease();
    if (const auto& format = formats->searchDay) {
        format->format(static_cast<UDate>(milliseconds.count()), formatted);
    }
    return "SINCE " + text::toUtf8(formatted);
}

} // namespace tovrin::ImapMailboxSession
