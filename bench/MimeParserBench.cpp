// Mail parsing throughput: our parser plus the code and link extractor over a
// corpus of more than 10 MB of verification mails, beside GMime 3 parsing the
// same messages and decoding every text part to UTF-8. GMime's parse and
// decode is the floor; our extraction regexes come on top of it.
#include "BesideFloor.hpp"
#include "core/base/Base64.hpp"
#include "core/mail/EmailOtpExtractor.hpp"
#include "core/mime/MimeParser.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmime/gmime.h>
#include <iconv.h>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The messages one pass goes through, with the sum of their sizes kept beside them. `reportCorpus`
// multiplies that sum by the iterations, so `bytes` must match `messages` or the reported
// throughput is off.
struct Corpus {
    std::vector<std::string> messages;
    std::size_t bytes = 0;
};

// Encodes byte by byte, tracking the length of the current output line in `column`. A newline
// becomes CRLF and starts the count afresh. Bytes from 0x80 up and the equals sign become an
// escape, so 0xE9 gives "=E9"; other bytes pass through unchanged. The input is taken as bytes, so
// text in any charset must be converted before it comes here.
std::string quotedPrintable(std::string_view text) {
    std::string out;
    std::size_t column = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        std::string piece;
        if (c == '\n') {
            out += "\r\n";
            column = 0;
            continue;
        }
        if (byte >= 0x80 || c == '=') {
            // Room for the equals sign, two hex digits and the terminating zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "=%02X", byte);
            piece = escaped;
        } else {
            piece = std::string(1, c);
        }
        // The soft break itself adds an equals sign, so 75 characters of content keep the line
        // within the format's limit of 76. The piece is measured whole, which keeps an escape from
        // being split: at column 72 an escape still fits (75), at column 73 it would reach 76 and
        // moves to the next line.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    return out;
}

// A verification mail in the shape of the big senders' templates: a style
// sheet, nested layout tables with inline styles, footer links, and a plain
// text alternative; the HTML in quoted-printable.
std::string templatedMail(int serial) {
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>";
    for (int i = 0; i < 60; ++i) {
        html += ".c" + std::to_string(i) +
                " { color: #202123; background-color: #f7f7f8; font-family: -apple-system, "
                "Segoe UI, Helvetica, Arial, sans-serif; padding: 8px 16px; }\n";
    }
    html += "</style></head><body style=\"margin:0;padding:0\">";
    html += "<table role=\"presentation\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">";
    for (int row = 0; row < 80; ++row) {
        // There are 60 style rules for 80 rows, so the class wraps round: row 60 uses c0 again and
        // row 79 uses c19.
        html += "<tr><td class=\"c" + std::to_string(row % 60) +
                "\" style=\"border-bottom:1px solid #e5e5e5;font-size:14px;line-height:20px\">"
                "<span style=\"color:#6e6e80\">Security tip " +
                std::to_string(row) +
                ":</span> Never share your code with anyone, including our support team "
                "&mdash; we will never ask for it. 您的账户安全很重要，请勿向任何人透露验证码。"
                "</td></tr>";
        // The code appears once in the HTML, after the style sheet and four filler rows, with 76
        // more rows behind it, so an extractor has to find it among a lot of other text.
        if (row == 3) {
            html += "<tr><td><h1 style=\"font-size:24px\">Confirm your sign-in</h1>"
                    "<p>Your verification code is:</p><div style=\"font-size:32px;"
                    "letter-spacing:8px;font-weight:700\">" +
                    std::to_string(100000 + serial % 900000) +
                    "</div><p><a href=\"https://accounts.northwind.example/signin/verify?token=" +
                    std::to_string(serial) +
                    "&amp;session=web\" style=\"background:#10a37f;color:#fff\">Sign in</a>"
                    "</p></td></tr>";
        }
    }
    html += "</table><p class=\"c1\">";
    for (const char* link : {"https://northwind.example/help", "https://northwind.example/privacy",
                             "https://northwind.example/terms", "https://twitter.com/northwind",
                             "https://northwind.example/unsubscribe?u=42"}) {
        html += std::string("<a href=\"") + link + "\">" + link + "</a> &middot; ";
    }
    html += "</p></body></html>\n";

    // The code and link must agree with those in the HTML part, as the two are alternatives of one
    // message. The formula gives six digits for a serial from 0 up: serial 7 gives 100007. The
    // link has a bare ampersand here, where the HTML needs it escaped.
    std::string text = "Confirm your sign-in\n\nYour verification code is " +
                       std::to_string(100000 + serial % 900000) +
                       "\n\nOr open https://accounts.northwind.example/signin/verify?token=" +
                       std::to_string(serial) + "&session=web\n\n";
    for (int i = 0; i < 12; ++i) {
        text += "Never share your code with anyone, including our support team.\n";
    }
    return "From: Northwind <no-reply@northwind.example>\r\nTo: ada@example.org\r\n"
           "Subject: Your Northwind verification code\r\n"
           "Date: Tue, 5 Nov 2024 14:02:09 +0000\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/alternative; boundary=\"b-" +
           std::to_string(serial) + "\"\r\n\r\n--b-" + std::to_string(serial) +
           "\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
           quotedPrintable(text) + "\r\n--b-" + std::to_string(serial) +
           "\r\nContent-Type: text/html; charset=utf-8\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
           quotedPrintable(html) + "\r\n--b-" + std::to_string(serial) + "--\r\n";
}

// A notice with a document attached, Base64 in 76-character lines.
std::string mailWithAttachment(int serial) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string attachment;
    for (int line = 0; line < 1600; ++line) {
        for (int i = 0; i < 76; ++i) {
            // The step of 7 shares no factor with 64, so a line runs through the whole alphabet
            // before it repeats: with serial 0 the first line starts A, H, O, V. The 1600 lines
            // hold 121,600 characters, a multiple of four, so the Base64 needs no padding and
            // decodes to 91,200 bytes.
            attachment += alphabet[(line * 31 + i * 7 + serial) % 64];
        }
        attachment += "\r\n";
    }
    // The attachment already ends in CRLF, so the closing boundary follows directly and still
    // starts on its own line.
    return "From: Tailspin Travel <bookings@tailspin.example>\r\nTo: ada@example.org\r\n"
           "Subject: Confirm your booking\r\nDate: Mon, 11 Nov 2024 10:00:00 +0000\r\n"
           "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
           "--outer\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
           "Please confirm your booking with the confirmation code 7Q4K2M.\r\n"
           "--outer\r\nContent-Type: application/pdf; name=\"itinerary.pdf\"\r\n"
           "Content-Disposition: attachment; filename=\"itinerary.pdf\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           attachment + "--outer--\r\n";
}

// `text` (UTF-8) in another charset, through glibc's converters.
std::string encodedIn(const char* charset, std::string_view text) {
    // The target charset comes first in `iconv_open`, the source second.
    iconv_t converter = ::iconv_open(charset, "UTF-8");
    // Failure is reported as -1 cast to the handle type, not as a null pointer.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("no converter to ") + charset);
    }
    // Four bytes of output per byte of input covers the worst case here: in ISO-2022-JP an ASCII
    // character after a Japanese one costs a three-byte escape plus itself. The extra 16 bytes
    // leave room for the final escape.
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* next = out.data();
    std::size_t outLeft = out.size();
    // The second call, with null input, writes out the converter's pending shift state.
    // ISO-2022-JP needs it to return to ASCII at the end; without it a text ending in Japanese
    // would leave what follows in the wrong mode. The result is kept in a flag so that the
    // converter is closed before the exception is thrown.
    const bool failed =
        ::iconv(converter, &in, &inLeft, &next, &outLeft) == static_cast<size_t>(-1) ||
        ::iconv(converter, nullptr, nullptr, &next, &outLeft) == static_cast<size_t>(-1);
    ::iconv_close(converter);
    if (failed) {
        throw std::runtime_error(std::string("text not representable in ") + charset);
    }
    // `iconv` lowered `outLeft` as it wrote, so the difference is the number of bytes produced.
    out.resize(out.size() - outLeft);
    return out;
}

// Cuts the encoded text into lines of 76 characters, the last one shorter, each closed by CRLF:
// 100 characters give lines of 76 and 24.
std::string base64Lines(std::string_view bytes) {
    const std::string flat = tovrin::base64::encode(bytes);
    std::string out;
    for (std::size_t at = 0; at < flat.size(); at += 76) {
        out += flat.substr(at, 76) + "\r\n";
    }
    return out;
}

// The strings are UTF-8 in the source and are converted when a mail is built. `charset` serves
// both as the converter's name for `iconv_open` and as the label in the mail's headers, so it must
// be a name both sides know.
struct LocalMail {
    const char* charset;
    const char* transferEncoding; // base64, quoted-printable or 7bit
    const char* sender;
    const char* subject;
    const char* text;
};

// Verification mails of Chinese and Japanese senders in their local
// charsets: a multipart/alternative with a plain and an HTML part, the
// subject as an encoded word.
std::string localCharsetMail(const LocalMail& mail, int serial) {
    // Multiplication and remainder come before the sum, so serial 1 gives 107919, the code
    // `BM_MimeBesideGMime` looks for. The remainder keeps the code at six digits: serial 114 gives
    // 102766.
    const std::string code = std::to_string(100000 + serial * 7919 % 900000);
    const std::string text = std::string(mail.text) + code + "\n";
    std::string html = "<html><body><table><tr><td style=\"font-size:14px\"><p>";
    for (int i = 0; i < 20; ++i) {
        html += std::string(mail.text) + "<b style=\"font-size:28px\">" + code + "</b></p>\n<p>";
    }
    html += "</p></td></tr></table></body></html>\n";
    // The charset conversion has to come first, since the transfer encodings work on the converted
    // bytes. A name other than the two tested sends the bytes as they are, which suits ISO-2022-JP
    // because it stays below 0x80.
    const auto body = [&](std::string_view utf8) {
        const std::string bytes = encodedIn(mail.charset, utf8);
        const std::string encoding = mail.transferEncoding;
        return encoding == "base64"             ? base64Lines(bytes)
               : encoding == "quoted-printable" ? quotedPrintable(bytes)
                                                : bytes;
    };
    // An equals sign followed by an underscore cannot occur in quoted-printable or Base64 output,
    // so the boundary cannot collide with an encoded body. The equals sign is also why the
    // boundary is quoted in the header.
    const std::string boundary = "=_local-" + std::to_string(serial);
    const std::string part = std::string("; charset=") + mail.charset +
                             "\r\nContent-Transfer-Encoding: " + mail.transferEncoding + "\r\n\r\n";
    return std::string("From: ") + mail.sender + "\r\nTo: ada@example.org\r\nSubject: =?" +
           mail.charset + "?B?" + tovrin::base64::encode(encodedIn(mail.charset, mail.subject)) +
           "?=\r\nDate: Wed, 6 Nov 2024 09:30:00 +0800\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/alternative; boundary=\"" +
           boundary + "\"\r\n\r\n--" + boundary + "\r\nContent-Type: text/plain" + part +
           body(text) + "\r\n--" + boundary + "\r\nContent-Type: text/html" + part + body(html) +
           "\r\n--" + boundary + "--\r\n";
}

// Between them the entries take all three branches of the body encoding. Each text ends just where
// the code is appended, and must be representable in its charset, or `encodedIn` throws.
const LocalMail localMails[] = {
    {"GBK", "base64", "Yunfan <service@yunfan.example.cn>", "【云帆】登录验证码",
     "您的验证码为 ，10分钟内有效。请勿泄露给他人。如非本人操作，请忽略本邮件。验证码："},
    {"GB18030", "quoted-printable", "Qinghe <noreply@qinghe.example.cn>", "青禾账号安全验证",
     "您正在登录青禾账号，本次操作的验证码是："},
    {"Big5", "base64", "Taibei Bank <otp@taibei.example.tw>", "【台北銀行】驗證碼通知",
     "您的驗證碼是，請在10分鐘內輸入。請勿將驗證碼告知他人。驗證碼："},
    {"ISO-2022-JP", "7bit", "Sakura <no-reply@sakura.example.jp>", "【さくら】認証コードのお知らせ",
     "ログインするには次の認証コードを入力してください。有効期限は10分です。認証コード："},
    {"Shift_JIS", "base64", "Hoshi <info@hoshi.example.jp>", "ワンタイムパスワード",
     "ワンタイムパスワードをお送りします。ワンタイムパスワード："},
};

// The test corpus (English and Chinese verification mails, charsets, broken
// messages), verification mails in local charsets, one templated HTML mail
// and one mail with an attachment, in turn, until the corpus passes 10 MB.
const Corpus& corpus() {
    static const Corpus built = [] {
        std::vector<std::string> samples;
        const std::filesystem::path folder =
            std::filesystem::path(TOVRIN_SOURCE_DIR) / "tests" / "data" / "mail";
        // Directory iteration has no fixed order; the map sorts the files by name, so the messages
        // come in the same order on every run.
        std::map<std::string, std::string> byName;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream stream(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << stream.rdbuf();
            byName[entry.path().filename().string()] = bytes.str();
        }
        for (auto& [name, bytes] : byName) {
            samples.push_back(std::move(bytes));
        }
        Corpus made;
        // The size is checked between rounds, so the last round is complete and the corpus
        // overshoots the limit. The attachment mail alone adds over 124,800 bytes a round, which
        // keeps the serial below 85.
        for (int serial = 0; made.bytes < 10'500'000; ++serial) {
            for (const auto& sample : samples) {
                made.messages.push_back(sample);
            }
            for (const LocalMail& mail : localMails) {
                made.messages.push_back(localCharsetMail(mail, serial));
            }
            made.messages.push_back(templatedMail(serial));
            made.messages.push_back(mailWithAttachment(serial));
            // The sum is taken over the whole list again, so it must restart from zero or earlier
            // rounds would be counted twice.
            made.bytes = 0;
            for (const auto& message : made.messages) {
                made.bytes += message.size();
            }
        }
        return made;
    }();
    return built;
}

// Call this after the timing loop, when the iteration count is final.
void reportCorpus(benchmark::State& state, const Corpus& mails) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mails.bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mails.messages.size()));
    state.counters["corpus_MB"] = static_cast<double>(mails.bytes) / 1e6;
}

// Without extraction the combined text itself is handed to `DoNotOptimize`, so the parse still has
// a used result.
void tovrinPass(const Corpus& mails, bool extract = true) {
    for (const auto& message : mails.messages) {
        const tovrin::ParsedEmail email = tovrin::MimeParser::parse(message);
        if (extract) {
            const tovrin::RegexOtpResult found =
                tovrin::EmailOtpExtractor::extract(email.subject, email.combinedText);
            benchmark::DoNotOptimize(found.otpCode);
        } else {
            benchmark::DoNotOptimize(email.combinedText);
        }
    }
}

// Callback for `g_mime_message_foreach`, which also visits multiparts and attachments; those are
// passed over, so the PDF part is not decoded here. The returned text belongs to the caller and
// may be null.
void decodeTextPart(GMimeObject*, GMimeObject* part, gpointer decodedBytes) {
    if (GMIME_IS_TEXT_PART(part)) {
        char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
        if (text) {
            *static_cast<std::size_t*>(decodedBytes) += std::strlen(text);
            g_free(text);
        }
    }
}

// GMime's share of the same work: the message structure, the decoded
// subject, sender and date, and every text part decoded to UTF-8.
void gmimePass(const Corpus& mails) {
    std::size_t decodedBytes = 0;
    for (const auto& message : mails.messages) {
        GMimeStream* stream = g_mime_stream_mem_new_with_buffer(message.data(), message.size());
        GMimeParser* parser = g_mime_parser_new_with_stream(stream);
        // The parser holds its own reference to the stream, so ours can go at once.
        g_object_unref(stream);
        GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr);
        g_object_unref(parser);
        // A message GMime cannot build is skipped; stream and parser are already released by then.
        if (!parsed) {
            continue;
        }
        benchmark::DoNotOptimize(g_mime_message_get_subject(parsed));
        benchmark::DoNotOptimize(g_mime_message_get_date(parsed));
        // FALSE asks for the names in readable form instead of encoded words. The string is newly
        // allocated, hence the `g_free`.
        char* from =
            internet_address_list_to_string(g_mime_message_get_from(parsed), nullptr, FALSE);
        g_free(from);
        g_mime_message_foreach(parsed, decodeTextPart, &decodedBytes);
        g_object_unref(parsed);
    }
    benchmark::DoNotOptimize(decodedBytes);
}

void BM_TovrinParseAndExtract(benchmark::State& state) {
    for (auto _ : state) {
        tovrinPass(corpus());
    }
    reportCorpus(state, corpus());
}
BENCHMARK(BM_TovrinParseAndExtract)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GMimeParseAndDecode(benchmark::State& state) {
    for (auto _ : state) {
        gmimePass(corpus());
    }
    reportCorpus(state, corpus());
}
BENCHMARK(BM_GMimeParseAndDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Argument 1: parse and extract, our whole path; argument 0: the parse alone
// (the text of every part decoded, the HTML made text), GMime's own share.
void BM_MimeBesideGMime(benchmark::State& state) {
    // Checks one mail per charset before measuring, since a parser that misreads them would be
    // timed on different work. Both the subject and the code for serial 1 must come out right, or
    // the benchmark ends with an error.
    for (const LocalMail& mail : localMails) {
        const tovrin::ParsedEmail email = tovrin::MimeParser::parse(localCharsetMail(mail, 1));
        if (email.subject != mail.subject ||
            email.combinedText.find(std::to_string(100000 + 7919)) == std::string::npos) {
            state.SkipWithError(
                (std::string("the parser misreads the mail in ") + mail.charset).c_str());
            return;
        }
    }
    const bool extract = state.range(0) == 1;
    // Both passes run over the same corpus, so their times compare directly.
    tovrin::bench::besideFloor(
        state, 0, [&] { tovrinPass(corpus(), extract); }, [] { gmimePass(corpus()); });
    state.counters["corpus_MB"] = static_cast<double>(corpus().bytes) / 1e6;
    state.counters["messages"] = static_cast<double>(corpus().messages.size());
}
BENCHMARK(BM_MimeBesideGMime)
    ->ArgName("extract")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // GMime must be initialised before the benchmarks use it, and shut down after they have
    // finished.
    g_mime_init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_mime_shutdown();
    return 0;
}
