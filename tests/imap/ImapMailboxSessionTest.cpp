#include "core/imap/ImapMailboxSession.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace ImapMailboxSession;
using Lines = std::vector<std::string>;

Date utc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)) +
           hours(hour) + minutes(minute) + seconds(second);
}

TEST(ImapMailboxSessionTest, QuotesValuesForLogin) {
    const std::pair<std::string, std::string> cases[] = {
        {"user@example.com", R"("user@example.com")"},
        {R"(pa"ss\word)", R"("pa\"ss\\word")"},
        {R"(\")", R"("\\\"")"},
        {" spaced 密码 ", R"(" spaced 密码 ")"},
        {"", R"("")"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(ImapMailboxSession::quoted(value), expected) << value;
    }
    for (const std::string& unsafe : {std::string("a\r\nA2 DELETE INBOX"), std::string("a\nb"),
                                      std::string("a\rb"), std::string("a\0b", 3)}) {
        EXPECT_FALSE(isSafeQuotedValue(unsafe));
    }
    EXPECT_TRUE(isSafeQuotedValue("tab\tand \"quotes\" are fine"));
}

TEST(ImapMailboxSessionTest, NamesItselfOnlyToTheProvidersThatAskForIt) {
    const std::pair<const char*, bool> cases[] = {
        {"imap.163.com", true},    {"IMAP.126.COM", true}, {"imap.yeah.net", true},
        {"imap.gmail.com", false}, {"127.0.0.1", false},   {"mail.example.org", false},
    };
    for (const auto& [host, sends] : cases) {
        EXPECT_EQ(sendsIdAfterLogin(host), sends) << host;
    }
}

TEST(ImapMailboxSessionTest, ReadsTheExistsCountOfExamine) {
    const std::pair<Lines, std::int64_t> cases[] = {
        {{"* FLAGS (\\Answered \\Seen)", "* 42 EXISTS", "* 0 RECENT", "* 43 exists",
          "* OK [UIDVALIDITY 1] UIDs valid"},
         43},
        {{"* OK [UIDNEXT 5]", "* 3 RECENT"}, 0},
        {{"*  7   EXISTS"}, 7},
        {{"* 7 EXISTS", "* x EXISTS", "* 8 EXISTSX", "** 9 EXISTS", "* 10"}, 7},
    };
    for (const auto& [lines, count] : cases) {
        EXPECT_EQ(existsCount(lines), count) << lines.front();
    }
}

TEST(ImapMailboxSessionTest, CollectsSearchUidsInReplyOrder) {
    const std::pair<Lines, std::vector<std::uint32_t>> cases[] = {
        {{"* SEARCH 5 3 9"}, {5, 3, 9}},
        {{"* search 1", "* OK noise", "* SEARCH", "* SEARCH 2\t4  6"}, {1, 2, 4, 6}},
        {{"* SEARCH 4294967295 4294967296 -1 x7 (MODSEQ 5)"}, {4294967295u}},
        {{"* 3 EXISTS", "SEARCH 1"}, {}},
    };
    for (const auto& [lines, uids] : cases) {
        EXPECT_EQ(searchUids(lines), uids) << lines.front();
    }
}

TEST(ImapMailboxSessionTest, ReadsInternalDates) {
    const std::pair<const char*, std::optional<Date>> cases[] = {
        {"17-Jul-1996 02:44:25 -0700", utc(1996, 7, 17, 9, 44, 25)},
        {" 7-Mar-2026 09:15:02 +0800", utc(2026, 3, 7, 1, 15, 2)},
        {"07-mar-2026 09:15:02 +0000", utc(2026, 3, 7, 9, 15, 2)},
        {"1-Jan-2026 00:00:00 GMT", utc(2026, 1, 1, 0, 0, 0)},
        {"", std::nullopt},
        {"17-Jul-1996", std::nullopt},
        {"17-Jul-1996 02:44:25 -0700 extra", std::nullopt},
        {"32-Jul-1996 02:44:25 -0700", std::nullopt},
        {"08-Mar-4052 01:10:00 +0000", utc(4052, 3, 8, 1, 10, 0)},
        {"08-Mar-10000 01:10:00 +0000", std::nullopt},
    };
    for (const auto& [text, date] : cases) {
        EXPECT_EQ(parseInternalDate(text), date) << text;
    }
}

TEST(ImapMailboxSessionTest, BuildsTheDateTableFromFetchLines) {
    const Lines lines = {
        R"(* 1 FETCH (UID 1201 INTERNALDATE "08-Mar-2026 01:10:00 +0000"))",
        R"(* 2 FETCH (INTERNALDATE " 8-Mar-2026 09:20:00 +0800" UID 1202))",
        R"(* 3 FETCH (UID 1203 INTERNALDATE "not a date"))",
        R"(* 4 FETCH (UID 1204))",
        R"(* 5 FETCH (UID 99999999999 INTERNALDATE "08-Mar-2026 01:10:00 +0000"))",
        R"(* 6 FETCH (uid 1201 internaldate "08-Mar-2026 01:25:00 +0000"))",
    };
    const std::map<std::uint32_t, Date> expected = {
        {1201, utc(2026, 3, 8, 1, 25, 0)},
        {1202, utc(2026, 3, 8, 1, 20, 0)},
    };
    EXPECT_EQ(internalDates(lines), expected);
}

TEST(ImapMailboxSessionTest, TakesTheLongestLiteralAsTheMessage) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes small(120, 'a'), large(4000, 'b'), otherLarge(4000, 'c');
    EXPECT_EQ(messageLiteral({small, large, otherLarge}), large);
    EXPECT_EQ(messageLiteral({Bytes{}}), Bytes{});
    EXPECT_EQ(messageLiteral({}), std::nullopt);
}

TEST(ImapMailboxSessionTest, SearchesSinceTheUtcDayOf24HoursAgo) {
    EXPECT_EQ(sinceCriterion(utc(2026, 3, 8, 1, 30, 0)), "SINCE 07-Mar-2026");
    EXPECT_EQ(sinceCriterion(utc(2026, 1, 1, 23, 59, 59)), "SINCE 31-Dec-2025");
}

} // namespace
} // namespace tovrin
