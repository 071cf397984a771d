/*
 * Tests how a mail record expires, which code, link and texts it offers, what a search finds, and
 * how it is built and stored. Most tests start from the same base record and change only the
 * fields they need. A record can hold regex results and an AI extraction side by side; the
 * best-result methods choose between them, and search and actionability follow that choice. The
 * make functions trim their texts, while decoding trims only the regex results.
 */
#include "core/model/EmailOtpRecord.hpp"

#include "support/DecodingExpectations.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A fixed instant, 2024-05-06T07:08:09Z, that is passed to isExpired, so results do not depend on
// the clock. The JSON texts below use the same moment.
const Date now = dateFromSeconds(1714979289);

// The base record has no regex results, no AI extraction and no time of use. "zebra" occurs only
// in bodyText, which lets the search test prove that the body is left out.
EmailOtpRecord record() {
    return EmailOtpRecord{.id = "acc:7",
                          .accountId = "acc",
                          .accountEmail = "me@example.org",
                          .uid = 7,
                          .from = "GitHub <noreply@github.com>",
                          .senderDomain = "github.com",
                          .subject = "Your sign-in code",
                          .bodyPreview = "Use 123456 to sign in",
                          .bodyText = "Use 123456 to sign in. Secret phrase: zebra",
                          .receivedAt = now - seconds(10)};
}

// Leaves the issuer, the summary and the remaining optional text unset.
AIEmailExtraction extraction(bool isVerification, std::optional<std::string> code,
                             std::optional<std::string> link) {
    return AIEmailExtraction{.isVerification = isVerification,
                             .otpCode = std::move(code),
                             .magicLink = std::move(link),
                             .extractedAt = now};
}

TEST(EmailOtpRecordTest, ExpiresByUseAfterTheGraceAndByAge) {
    struct Case {
        const char* name;
        std::optional<Date> usedAt;
        Date receivedAt;
        double grace;
        double maxAge;
        bool expired;
    };
    // Ten seconds old, well inside the 600-second maximum age, so rows using it can expire only
    // through the used rule.
    const Date fresh = now - seconds(10);
    // Both limits are inclusive: an age equal to the limit has expired, while 29.999 s of a 30 s
    // grace has not, so times are not rounded to whole seconds. The two switches differ at zero: a
    // grace of 0 expires a used record at once and only a negative one turns the rule off, whereas
    // a maximum age of 0 already turns the age rule off. A use 100 s in the future gives a
    // negative elapsed time, which is below the grace.
    const Case cases[] = {
        {"used exactly the grace ago", now - seconds(30), fresh, 30, 600, true},
        {"used just under the grace ago", now - seconds(30) + milliseconds(1), fresh, 30, 600,
         false},
        {"used 29 s ago", now - seconds(29), fresh, 30, 600, false},
        {"negative grace switches the used rule off", now - seconds(3600), fresh, -1, 600, false},
        {"zero grace expires at once", now, fresh, 0, 600, true},
        {"received exactly the maximum age ago", std::nullopt, now - seconds(600), 30, 600, true},
        {"received 599 s ago", std::nullopt, now - seconds(599), 30, 600, false},
        {"maximum age 0 switches the age rule off", std::nullopt, now - seconds(86400), 30, 0,
         false},
        {"negative maximum age too", std::nullopt, now - seconds(86400), 30, -5, false},
        {"used in the future", now + seconds(100), fresh, 30, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailOtpRecord r = record();
        r.usedAt = c.usedAt;
        r.receivedAt = c.receivedAt;
        EXPECT_EQ(r.isExpired(now, c.grace, c.maxAge), c.expired);
    }
    EXPECT_EQ(EmailOtpRecord::usedGraceSeconds, 30.0);
    EXPECT_EQ(EmailOtpRecord::maxAgeSeconds, 600.0);
}

TEST(EmailOtpRecordTest, BestCodeAndLinkPreferTheAiUnlessItCallsTheMailNoVerification) {
    using Text = std::optional<std::string>;
    const Text none;
    const char* regexLink = "https://github.com/login/verify?token=r";
    struct Case {
        const char* name;
        std::optional<AIEmailExtraction> ai;
        Text code;
        Text link;
        bool actionable;
    };
    const Case cases[] = {
        {"no AI: the regex results", std::nullopt, "123456", regexLink, true},
        {"AI code and link win", extraction(true, " 999999 ", "https://a.example/m "), "999999",
         "https://a.example/m", true},
        {"AI verification without results leaves the regex ones", extraction(true, none, none),
         "123456", regexLink, true},
        {"AI blank results count as none", extraction(true, "  ", " \n"), "123456", regexLink,
         true},
        {"AI says no verification: regex results hidden", extraction(false, none, none), none, none,
         false},
        {"AI says no verification but found a code: shown", extraction(false, "42", none), "42",
         none, true},
        {"AI says no verification but found a link: shown",
         extraction(false, none, "http://b.example/x"), none, "http://b.example/x", true},
        {"AI link of another scheme counts as absent",
         extraction(true, none, "javascript:alert(1)"), "123456", regexLink, true},
        {"AI link without a host counts as absent", extraction(true, none, "https:///x"), "123456",
         regexLink, true},
        {"AI file link from a non-verification verdict: nothing",
         extraction(false, none, "file:///etc/passwd"), none, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailOtpRecord r = record();
        // Both regex results are present in every row, so an empty result can come only from the
        // AI's verdict.
        r.regexOtpCode = "123456";
        r.regexMagicLink = regexLink;
        r.aiExtraction = c.ai;
        EXPECT_EQ(r.bestOtpCode(), c.code);
        EXPECT_EQ(r.bestMagicLink(), c.link);
        // In each row the record is actionable exactly when a code or a link is left to offer.
        EXPECT_EQ(r.isActionable(), c.actionable);
    }
}

TEST(EmailOtpRecordTest, DisplayTextsTakeTheFirstNonBlankSource) {
    EmailOtpRecord r = record();
    r.aiExtraction = AIEmailExtraction::make(
        {.isVerification = true, .issuer = " GitHub ", .summary = "\tGitHub 登录验证码 "});
    // The AI's issuer and summary come first, ahead of the sender domain and the subject.
    EXPECT_EQ(r.displayIssuer(), "GitHub");
    EXPECT_EQ(r.displaySummary(), "GitHub 登录验证码");

    // Set directly because AIEmailExtraction::make would turn a blank text into no value. Decoding
    // can still deliver one, so the display methods must skip blanks themselves.
    r.aiExtraction->issuer = "  "; // a decoded blank text is passed over
    r.aiExtraction->summary.reset();
    r.senderDomain = " ";
    r.subject = "";
    // The issuer falls from the AI text to the sender domain and then to the From line; the
    // summary falls from the AI text to the subject and then to the body preview. Here the first
    // two sources of both are blank or missing.
    EXPECT_EQ(r.displayIssuer(), "GitHub <noreply@github.com>");
    EXPECT_EQ(r.displaySummary(), "Use 123456 to sign in");

    // With the last sources blank as well, fixed labels take over, so a row never shows an empty
    // text.
    r.from = "\n";
    r.bodyPreview = "   ";
    EXPECT_EQ(r.displayIssuer(), "未知发件人");
    EXPECT_EQ(r.displaySummary(), "（无主题）");
}

TEST(EmailOtpRecordTest, SearchCoversWhatTheRowShowsButNotBodyOrLink) {
    EmailOtpRecord r = record();
    r.regexOtpCode = "123456";
    r.regexMagicLink = "https://github.com/login/verify?token=zzz";
    struct Case {
        const char* query;
        bool matches;
    };
    // The query is trimmed and compared without regard to case. A blank query matches, so an empty
    // search box hides nothing. "token=zzz" occurs only in the link, and "me@example" is found
    // through the account's address.
    const Case cases[] = {
        {"  ", true},        {"GITHUB", true},     {"sign-in", true},
        {" noreply ", true}, {"3456", true},       {"me@example", true},
        {"zebra", false},    {"token=zzz", false}, {"gitlab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(r.matches(c.query), c.matches);
    }
    r.aiExtraction = extraction(false, std::nullopt, std::nullopt); // hides the code
    // The body preview still contains 123456, so this also shows that the preview is not searched
    // while the subject supplies the summary.
    EXPECT_FALSE(r.matches("3456"));
}

TEST(EmailOtpRecordTest, MakeAndDecodingDropBlankRegexResults) {
    EmailOtpRecord made = record();
    made.regexOtpCode = " 123456\n";
    made.regexMagicLink = "   ";
    made = EmailOtpRecord::make(made);
    // " 123456\n" is trimmed to the bare code, and the link of three spaces becomes no value.
    EXPECT_EQ(made.regexOtpCode, "123456");
    EXPECT_EQ(made.regexMagicLink, std::nullopt);

    const EmailOtpRecord decoded = json::decodeDocument<EmailOtpRecord>(
        R"({"id":"a:1","accountId":"a","accountEmail":"e","uid":1,"from":"f","senderDomain":"d",)"
        R"("subject":" s ","bodyPreview":"p","bodyText":"b","receivedAt":"2024-05-06T07:08:09Z",)"
        R"("regexOtpCode":"  ","regexMagicLink":" https://x.example/v ","usedAt":null})");
    // Decoding cleans the regex code and link just as make does, but leaves other texts alone: the
    // subject keeps its spaces.
    EXPECT_EQ(decoded.regexOtpCode, std::nullopt);
    EXPECT_EQ(decoded.regexMagicLink, "https://x.example/v");
    EXPECT_EQ(decoded.subject, " s ");
    // The key is absent from the text above, and absence reads as false.
    EXPECT_FALSE(decoded.aiAttempted);
    EXPECT_EQ(decoded.usedAt, std::nullopt);
}

TEST(EmailOtpRecordTest, CodecRoundTripsAndAlwaysWritesAiAttempted) {
    EmailOtpRecord full = record();
    full.regexOtpCode = "123456";
    full.aiExtraction =
        AIEmailExtraction{true, "GitHub", "654321", "https://x/y", "摘要", "10分钟内有效", now};
    full.aiAttempted = true;
    full.usedAt = now;
    EXPECT_EQ(json::decodeDocument<EmailOtpRecord>(json::encodeDocument(full)), full);

    // Optional fields without a value are left out of the output, while aiAttempted is written
    // even when false.
    const std::string bare = json::encodeDocument(record());
    EXPECT_NE(bare.find(R"("aiAttempted":false)"), std::string::npos);
    EXPECT_EQ(bare.find("aiExtraction"), std::string::npos);
    EXPECT_EQ(bare.find("usedAt"), std::string::npos);

    using json::DecodingErrorKind;
    // An error inside the nested extraction carries the full path from the record. A negative uid
    // is a proper JSON number with an unacceptable value, hence dataCorrupted rather than
    // typeMismatch.
    const testing::DecodingFailureCase cases[] = {
        {"missing receivedAt",
         R"({"id":"a:1","accountId":"a","accountEmail":"e","uid":1,"from":"f","senderDomain":"d","subject":"s","bodyPreview":"p","bodyText":"b"})",
         DecodingErrorKind::keyNotFound, "receivedAt"},
        {"negative uid",
         R"({"id":"a:1","accountId":"a","accountEmail":"e","uid":-1,"from":"f","senderDomain":"d","subject":"s","bodyPreview":"p","bodyText":"b","receivedAt":"2024-05-06T07:08:09Z"})",
         DecodingErrorKind::dataCorrupted, "uid"},
        {"extraction without extractedAt",
         R"({"id":"a:1","accountId":"a","accountEmail":"e","uid":1,"from":"f","senderDomain":"d","subject":"s","bodyPreview":"p","bodyText":"b","receivedAt":"2024-05-06T07:08:09Z","aiExtraction":{"isVerification":true}})",
         DecodingErrorKind::keyNotFound, "aiExtraction.extractedAt"},
        {"aiAttempted as text",
         R"({"id":"a:1","accountId":"a","accountEmail":"e","uid":1,"from":"f","senderDomain":"d","subject":"s","bodyPreview":"p","bodyText":"b","receivedAt":"2024-05-06T07:08:09Z","aiAttempted":"yes"})",
         DecodingErrorKind::typeMismatch, "aiAttempted"},
    };
    testing::expectDecodingFailures<EmailOtpRecord>(cases);
}

TEST(EmailOtpRecordTest, AiExtractionMakeTrimsItsTextsButDecodingKeepsThem) {
    const AIEmailExtraction made = AIEmailExtraction::make({.issuer = " GitHub ",
                                                            .otpCode = "",
                                                            .magicLink = " l ",
                                                            .summary = "\n",
                                                            .extractedAt = now});
    // Empty and blank texts become no value. The link "l" is kept, since make only trims; whether
    // a link is usable is decided later by bestMagicLink.
    EXPECT_EQ(made, (AIEmailExtraction{false, "GitHub", std::nullopt, "l", std::nullopt,
                                       std::nullopt, now}));
    const AIEmailExtraction decoded = json::decodeDocument<AIEmailExtraction>(
        R"({"isVerification":true,"issuer":" GitHub ","otpCode":"","extractedAt":"2024-05-06T07:08:09Z"})");
    // Here the empty code stays an empty string and the issuer keeps its spaces, unlike the result
    // of make.
    EXPECT_EQ(decoded, (AIEmailExtraction{true, " GitHub ", "", std::nullopt, std::nullopt,
                                          std::nullopt, now}));
}

} // namespace
} // namespace tovrin
