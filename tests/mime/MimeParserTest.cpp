#include "core/mime/MimeParser.hpp"

#include "core/base/Text.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tovrin {
namespace {

using namespace std::string_literals;

std::string base64Of(std::string_view bytes) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {alphabet[n >> 18], alphabet[(n >> 12) & 63], alphabet[(n >> 6) & 63],
                alphabet[n & 63]};
    }
    if (i + 1 == bytes.size()) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        out += {alphabet[n >> 18], alphabet[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {alphabet[n >> 18], alphabet[(n >> 12) & 63], alphabet[(n >> 6) & 63], '='};
    }
    return out;
}

ParsedEmail parseAt(std::string_view message, Date now = dateFromSeconds(1'700'000'000)) {
    return MimeParser::parse(message, [now] { return now; });
}

TEST(MimeParserTest, SplitsAndUnfoldsHeaders) {
    struct Case {
        const char* name;
        std::string data;
        MimeParser::HeaderTable headers;
        std::string body;
    };
    const Case cases[] = {
        {"CR LF blank line",
         "Subject: Hi\r\nFrom: a@b.example\r\n\r\nbody\r\n",
         {{"subject", "Hi"}, {"from", "a@b.example"}},
         "body\r\n"},
        {"LF blank line", "Subject: Hi\n\nbody", {{"subject", "Hi"}}, "body"},
        {"no blank line: all headers",
         "Subject: Hi\r\nX-A: 1\r\n",
         {{"subject", "Hi"}, {"x-a", "1"}},
         ""},
        {"folded value joins with single spaces",
         "Subject: Your\r\n   sign-in\r\n\tcode\r\n\r\n",
         {{"subject", "Your sign-in code"}},
         ""},
        {"last occurrence wins, names lower-cased",
         "SUBJECT: one\r\nsubject:  two \r\n\r\n",
         {{"subject", "two"}},
         ""},
        {"empty name and colonless lines leave the folding target",
         "Subject: a\n: stray\nno colon here\n b\n\n",
         {{"subject", "a b"}},
         ""},
        {"value keeps further colons",
         "Date: Tue, 2 Jan 2024 10:00:00 +0000\n\n",
         {{"date", "Tue, 2 Jan 2024 10:00:00 +0000"}},
         ""},
        {"Latin-1 header bytes", "From: Ren\xe9\x65\r\n\r\nx", {{"from", "Renée"}}, "x"},
        {"lone CR ends a line", "A: 1\rB: 2\r\n\r\n", {{"a", "1"}, {"b", "2"}}, ""},
        // A message with LF line ends whose body happens to hold CR LF CR LF
        // still ends its headers at its own first blank line.
        {"earliest blank line of either kind",
         "Subject: Hi\n\nline\r\n\r\nSubject: body\r\n",
         {{"subject", "Hi"}},
         "line\r\n\r\nSubject: body\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto split = MimeParser::splitHeaders(c.data);
        EXPECT_EQ(split.headers, c.headers);
        EXPECT_EQ(split.body, c.body);
    }
}

TEST(MimeParserTest, DecodesEncodedWordsInManyCharsets) {
    struct Case {
        const char* name;
        std::string header;
        std::string decoded;
    };
    const Case cases[] = {
        {"adjacent Base64 words lose the space between them",
         "=?UTF-8?B?" + base64Of("验证") + "?= =?UTF-8?B?" + base64Of("码") + "?=", "验证码"},
        {"Q word: underscores are spaces", "=?iso-8859-1?q?Caf=E9_au_lait?=", "Café au lait"},
        {"text around words is kept", "Re: =?utf-8?Q?=E2=9C=93?= done", "Re: ✓ done"},
        // The grinning face exists only in GB18030's four-byte range.
        {"gb2312 reads as GB18030",
         "=?gb2312?B?" + base64Of("\xB5\xC7\xC2\xBC\x94\x39\xFC\x36") + "?=", "登录😀"},
        {"GBK", "=?GBK?B?" + base64Of("\xC4\xFA\xBA\xC3") + "?=", "您好"},
        {"Big5", "=?big5?B?" + base64Of("\xC5\xE7\xC3\xD2") + "?=", "驗證"},
        {"Shift_JIS", "=?Shift_JIS?B?" + base64Of("\x94\x46\x8F\xD8") + "?=", "認証"},
        {"ISO-2022-JP", "=?ISO-2022-JP?B?" + base64Of("\x1b$BG'>Z\x1b(B") + "?=", "認証"},
        {"EUC-KR", "=?euc-kr?B?" + base64Of("\xC0\xCE\xC1\xF5") + "?=", "인증"},
        {"KOI8-R", "=?koi8-r?Q?=EB=CF=C4?=", "Код"},
        {"windows-1252 quotes", "=?windows-1252?Q?=93ok=94?=", "“ok”"},
        {"ISO-8859-2", "=?ISO-8859-2?Q?=B3=F3d=BC?=", "łódź"},
        {"unknown charset, UTF-8 bytes", "=?x-nonsense?Q?=C3=BC?=", "ü"},
        {"unknown charset, Latin-1 bytes", "=?x-nonsense?Q?=FC?=", "ü"},
        {"bad Base64 payload is taken as text", "=?utf-8?B?a?=", "a"},
        {"no encoded word", "Plain subject", "Plain subject"},
        {"malformed word stays", "=?utf-8?X?abc?=", "=?utf-8?X?abc?="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MimeParser::decodeHeaderWords(c.header), c.decoded);
    }
}

TEST(MimeParserTest, DecodesBodiesUnderCharsetNamesWithFallbacks) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* charset;
        std::string text;
    };
    const Case cases[] = {
        {"quoted, spaced, upper-case name", "\xC4\xFA\xBA\xC3", " \"GB2312\" ", "您好"},
        {"single-quoted name", "\xE9", "'iso-8859-1'", "é"},
        {"empty name is UTF-8", "\xE2\x9C\x93", "", "✓"},
        {"bad UTF-8 falls back to Latin-1", "caf\xE9", "utf-8", "café"},
        {"8-bit bytes labelled ASCII fall back to UTF-8", "\xC3\xBC", "us-ascii", "ü"},
        {"KOI8-R", "\xEB\xCF\xC4", "KOI8-R", "Код"},
        {"windows-1251", "\xCA\xEE\xE4", "windows-1251", "Код"},
        {"a byte the charset lacks falls back", "\x81", "windows-1252", "\xC2\x81"},
        {"converter options are no charset name", "\xC3\xBC", "ibm-1047,swaplfnl", "ü"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = MimeParser::stringEncoding(c.bytes, c.charset);
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(text::isValidUtf8(text));
    }
}

TEST(MimeParserTest, TransferDecodersPassMalformedInputThrough) {
    struct QuotedPrintableCase {
        std::string in;
        std::string out;
    };
    const QuotedPrintableCase quoted[] = {
        {"a=3Db", "a=b"},
        {"soft=\r\nbreak", "softbreak"},
        {"soft=\nbreak", "softbreak"},
        {"=e9=C3", "\xE9\xC3"},
        {"lone=", "lone="},
        {"=G1 =4", "=G1 =4"},
        {"=\r", "=\r"},
    };
    for (const auto& c : quoted) {
        EXPECT_EQ(MimeParser::decodeQuotedPrintable(c.in), c.out) << c.in;
    }
    struct Base64Case {
        std::string in;
        std::optional<std::string> out;
    };
    const Base64Case base64[] = {
        {"SGVsbG8=", "Hello"},   {"SGVs\r\nbG8", "Hello"},    {"SG*Vs!bG8=\n", "Hello"}, {"", ""},
        {"SGVsb", std::nullopt}, {"SGVs=bG8=", std::nullopt},
    };
    for (const auto& c : base64) {
        EXPECT_EQ(MimeParser::decodeBase64(c.in), c.out) << c.in;
    }
}

TEST(MimeParserTest, FindsHeaderParameters) {
    struct Case {
        const char* name;
        const char* value;
        std::optional<std::string> parameter;
    };
    const Case cases[] = {
        {"charset", "text/plain; charset=\"utf-8\"", "utf-8"},
        {"charset", "text/plain;charset=GBK; format=flowed", "GBK"},
        {"charset", "text/plain; CHARSET = big5", "big5"},
        {"boundary", "multipart/mixed; boundary=\"a b;c\"", "a b;c"},
        {"charset", "text/plain; x-charset=utf-8", std::nullopt},
        {"charset", "text/plain", std::nullopt},
        {"name", "application/pdf; name=report.pdf", "report.pdf"},
        {"file.name", "x/y; file.name=a; fileXname=b", "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MimeParser::headerParameter(c.name, c.value), c.parameter) << c.value;
    }
}

TEST(MimeParserTest, ParsesMailDates) {
    struct Case {
        std::optional<std::string> header;
        std::optional<std::int64_t> seconds;
    };
    const Case cases[] = {
        {"Tue, 2 Jan 2024 10:00:00 +0800", 1704160800},
        {"Tue, 02 Jan 2024 10:00:00 -0000", 1704189600},
        {"2 Jan 2024 10:00:00 +0000", 1704189600},
        {"Tue, 2 Jan 2024 10:00:00 GMT", 1704189600},
        {"Tue, 2 Jan 2024 10:00:00 PST", 1704218400},
        {" Tue, 2 Jan 2024 10:00:00 +0000 (Coordinated Universal Time)\r\n", 1704189600},
        {"2 Jan 2024 10:00 +0000", 1704189600},
        {"Tue, 2 Jan 2024 10:00 +0000", std::nullopt},
        {"Tue, 32 Jan 2024 10:00:00 +0000", std::nullopt},
        {"Tue, 2 Jan 2024 10:00:00 +0000 trailing", std::nullopt},
        {"2024-01-02T10:00:00Z", std::nullopt},
        {"Fri, 31 Dec 9999 23:59:59 +0000", 253402300799},
        // A year of two digits, or of five, is no date at all.
        {"Tue, 2 Jan 24 10:00:00 +0000", std::nullopt},
        {"Tue, 2 Jan 99999 10:00:00 +0000", std::nullopt},
        {"   ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.value_or("(absent)"));
        const auto header = c.header ? std::optional<std::string_view>(*c.header) : std::nullopt;
        const auto date = MimeParser::parseDate(header);
        if (c.seconds) {
            ASSERT_TRUE(date);
            EXPECT_EQ(secondsSinceEpoch(*date), *c.seconds);
        } else {
            EXPECT_FALSE(date);
        }
    }
}

TEST(MimeParserTest, TurnsHtmlIntoText) {
    struct Case {
        const char* name;
        std::string html;
        std::string text;
    };
    const Case cases[] = {
        {"sign-in anchor keeps label and address",
         "<p>Click <a class=\"btn\" href=\"https://x.example/login?a=1&amp;b=2\">Sign "
         "<b>in</b></a></p>",
         "Click Sign in (https://x.example/login?a=1&b=2)"},
        {"mail link keeps only its label", "Write <a href='mailto:help@x.example'>to us</a>!",
         "Write to us !"},
        {"label equal to the address appears once",
         "<A HREF=\"https://x.example/v\">https://x.example/v</A>", "https://x.example/v"},
        {"image-only anchor gives the address",
         "<a href=\"https://x.example\"><img src=\"logo.png\"></a>", "https://x.example"},
        {"head, style and script are dropped",
         "<head><title>T</title></head><STYLE>p{color:#202123}</STYLE>A<script>var "
         "c=123456;</script>B",
         "A B"},
        {"block tags start lines", "one<br>two<br/>three<p>four</p><div>five</div><li>six",
         "one\ntwo\nthree\nfour\nfive\nsix"},
        {"entities are decoded last", "&lt;b&gt; &amp;lt; &quot;x&quot; &#39;y&apos;&nbsp;z",
         "<b> < \"x\" 'y' z"},
        {"decimal entities, hexadecimal ones stay", "&#128512; &#x41; &#55357; &#99999999999;",
         "😀 &#x41; &#55357; &#99999999999;"},
        {"no markup at all", "  plain \t text \r\n\r\n second  ", "plain text\nsecond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MimeParser::htmlToText(c.html), c.text);
    }
}

TEST(MimeParserTest, SenderDomainIsTheFirstAddressInLowerCase) {
    struct Case {
        const char* from;
        const char* domain;
    };
    const Case cases[] = {
        {"GitLab <Noreply@Mail.GitLab.Example>", "mail.gitlab.example"},
        {"a@one.example, b@two.example", "one.example"},
        {"张三 <zhang.san+otp@qq-mail.example.cn>", "qq-mail.example.cn"},
        {"Undisclosed sender", ""},
        {"broken@localhost", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MimeParser::senderDomain(c.from), c.domain) << c.from;
    }
}

std::string nestedMessage(int levels, const std::string& innermostText) {
    std::string body = "Content-Type: text/plain\r\n\r\n" + innermostText + "\r\n";
    for (int level = levels; level >= 1; --level) {
        const std::string boundary = "b" + std::to_string(level);
        body = "Content-Type: multipart/mixed; boundary=" + boundary + "\r\n\r\n--" + boundary +
               "\r\nContent-Type: text/plain\r\n\r\nlevel " + std::to_string(level) + "\r\n--" +
               boundary + "\r\n" + body + "--" + boundary + "--\r\n";
    }
    return body;
}

TEST(MimeParserTest, WalksMultipartTrees) {
    struct Case {
        const char* name;
        std::string message;
        std::string textBody;
        std::string htmlBody;
    };
    const Case cases[] = {
        // The top entity is depth 0; parts at depth 6 and below add nothing.
        {"five levels below the top are walked, no deeper", nestedMessage(6, "deepest"),
         "level 1\n\nlevel 2\n\nlevel 3\n\nlevel 4\n\nlevel 5", ""},
        {"attachments and other types are skipped, text/* kept",
         "Content-Type: multipart/mixed; boundary=\"x\"\r\n\r\npreamble\r\n--x\r\n"
         "Content-Type: text/plain\r\nContent-Disposition: ATTACHMENT; filename=a.txt\r\n\r\n"
         "attached\r\n--x\r\nContent-Type: image/png\r\n\r\npng\r\n--x\r\n"
         "Content-Type: text/calendar\r\n\r\nBEGIN:VCALENDAR\r\n--x\r\n\r\nno headers\r\n"
         "--x\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n"
         "\r\nPGI+SGk8L2I+\r\n--x--\r\n--x\r\nContent-Type: text/plain\r\n\r\nepilogue\r\n",
         "BEGIN:VCALENDAR\n\nno headers", "<b>Hi</b>"},
        {"multipart without a boundary is dropped",
         "Content-Type: multipart/mixed\r\n\r\n--x\r\n\r\ntext\r\n--x--\r\n", "", ""},
        {"undecodable Base64 keeps the raw body",
         "Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\nabcde", "abcde", ""},
        {"LF line ends throughout",
         "Content-Type: multipart/alternative; boundary=q\n\n--q\nContent-Type: text/plain\n"
         "Content-Transfer-Encoding: quoted-printable\n\ncaf=C3=A9 =\nau lait\n--q--\n",
         "café au lait", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedEmail email = parseAt(c.message);
        EXPECT_EQ(email.textBody, c.textBody);
        EXPECT_EQ(email.htmlBody, c.htmlBody);
    }
}

TEST(MimeParserTest, CombinesTextAndHtmlOnlyWhenTheHtmlSaysClearlyMore) {
    const std::string text(100, 't');
    const auto message = [&](std::size_t htmlCharacters) {
        return "Content-Type: multipart/alternative; boundary=z\r\n\r\n--z\r\n"
               "Content-Type: text/plain\r\n\r\n" +
               text + "\r\n--z\r\nContent-Type: text/html\r\n\r\n<p>" +
               std::string(htmlCharacters, 'h') + "</p>\r\n--z--\r\n";
    };
    EXPECT_EQ(parseAt(message(181)).combinedText, text + "\n" + std::string(181, 'h'));
    EXPECT_EQ(parseAt(message(180)).combinedText, text);

    const ParsedEmail htmlOnly = parseAt("Content-Type: text/html\r\n\r\n<p>Only</p><p>HTML</p>");
    EXPECT_EQ(htmlOnly.textBody, "");
    EXPECT_EQ(htmlOnly.combinedText, "Only\nHTML");
}

TEST(MimeParserTest, BoundsCombinedTextAndPreviewInCharacters) {
    // Characters, not bytes: each "é" written as e + combining acute is one.
    std::string line;
    for (int i = 0; i < 99; ++i) {
        line += "e\u0301";
    }
    std::string body;
    for (int i = 0; i < 100; ++i) {
        body += line + "\r\n";
    }
    const ParsedEmail email = parseAt("Subject: long\r\n\r\n" + body);
    EXPECT_EQ(text::characterCount(email.combinedText), 8000u);
    EXPECT_TRUE(email.combinedText.starts_with(line + "\n" + line + "\n"));
    EXPECT_EQ(text::characterCount(email.preview), 180u);
    EXPECT_EQ(email.preview, line + " " + text::prefixCharacters(line, 80));
}

TEST(MimeParserTest, MissingOrUnreadableHeadersGiveDefaults) {
    const Date now = dateFromSeconds(1'750'000'000);
    for (const std::string& message :
         {""s, "\r\n\r\n"s, "garbage \x01\xff\xfe"s, "Date: yesterday\r\nFrom: \r\n\r\nhello"s}) {
        const ParsedEmail email = parseAt(message, now);
        EXPECT_EQ(email.receivedAt, now);
        EXPECT_EQ(email.from, "");
        EXPECT_EQ(email.senderDomain, "");
        EXPECT_TRUE(text::isValidUtf8(email.combinedText));
    }
    // A sender's clock in the future is reported as written.
    EXPECT_EQ(secondsSinceEpoch(parseAt("Date: 1 Jan 2100 00:00:00 +0000\r\n\r\n", now).receivedAt),
              4102444800);
}

TEST(MimeParserTest, RunawayHtmlDegradesWithinTheTimeLimit) {
    // Unclosed elements make the lazy patterns rescan the rest of the body
    // from every opening tag.
    std::string html;
    while (html.size() < 400'000) {
        html += "<head><a href=\"https://x.example/\">code 123456 ";
    }
    const auto started = std::chrono::steady_clock::now();
    const ParsedEmail email = parseAt("Content-Type: text/html\r\n\r\n" + html);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    // The steps that ran out of time left their input; the others went on.
    EXPECT_TRUE(email.combinedText.starts_with("code 123456 code 123456 code")) << email.preview;
}

} // namespace
} // namespace tovrin
