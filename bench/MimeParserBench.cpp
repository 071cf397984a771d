// Mail parsing throughput: our parser plus the code and link extractor over a
// corpus of more than 10 MB, against GMime 3 parsing the same messages and
// decoding every text part to UTF-8.
#include "core/mail/EmailOtpExtractor.hpp"
#include "core/mail/MimeParser.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmime/gmime.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Corpus {
    std::vector<std::string> messages;
    std::size_t bytes = 0;
};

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
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "=%02X", byte);
            piece = escaped;
        } else {
            piece = std::string(1, c);
        }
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
        html += "<tr><td class=\"c" + std::to_string(row % 60) +
                "\" style=\"border-bottom:1px solid #e5e5e5;font-size:14px;line-height:20px\">"
                "<span style=\"color:#6e6e80\">Security tip " +
                std::to_string(row) +
                ":</span> Never share your code with anyone, including our support team "
                "&mdash; we will never ask for it. 您的账户安全很重要，请勿向任何人透露验证码。"
                "</td></tr>";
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
            attachment += alphabet[(line * 31 + i * 7 + serial) % 64];
        }
        attachment += "\r\n";
    }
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

// The test corpus (English and Chinese verification mails, charsets, broken
// messages), one templated HTML mail and one mail with an attachment, in
// turn, until the corpus passes 10 MB.
const Corpus& corpus() {
    static const Corpus built = [] {
        std::vector<std::string> samples;
        const std::filesystem::path folder =
            std::filesystem::path(TOVRIN_SOURCE_DIR) / "tests" / "data" / "mail";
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
        for (int serial = 0; made.bytes < 10'500'000; ++serial) {
            for (const auto& sample : samples) {
                made.messages.push_back(sample);
            }
            made.messages.push_back(templatedMail(serial));
            made.messages.push_back(mailWithAttachment(serial));
            made.bytes = 0;
            for (const auto& message : made.messages) {
                made.bytes += message.size();
            }
        }
        return made;
    }();
    return built;
}

void reportCorpus(benchmark::State& state, const Corpus& mails) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mails.bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mails.messages.size()));
    state.counters["corpus_MB"] = static_cast<double>(mails.bytes) / 1e6;
}

void tovrinPass(const Corpus& mails) {
    for (const auto& message : mails.messages) {
        const tovrin::ParsedEmail email = tovrin::MimeParser::parse(message);
        const tovrin::RegexOtpResult found =
            tovrin::EmailOtpExtractor::extract(email.subject, email.combinedText);
        benchmark::DoNotOptimize(found.otpCode);
    }
}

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
        g_object_unref(stream);
        GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr);
        g_object_unref(parser);
        if (!parsed) {
            continue;
        }
        benchmark::DoNotOptimize(g_mime_message_get_subject(parsed));
        benchmark::DoNotOptimize(g_mime_message_get_date(parsed));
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

template <typename Pass> double secondsOf(Pass&& pass) {
    const auto started = std::chrono::steady_clock::now();
    pass(corpus());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The comparison proper: passes of the two alternate, so that a machine shared
// with other work slows both alike; the medians and the median of the
// per-round ratios are quoted.
void printComparison() {
    constexpr int rounds = 25;
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        ours.push_back(secondsOf(tovrinPass));
        theirs.push_back(secondsOf(gmimePass));
        ratios.push_back(theirs.back() / ours.back());
    }
    const Corpus& mails = corpus();
    const auto line = [&](const char* label, double seconds) {
        std::printf("%-30s %8.1f MB/s %10.0f messages/s\n", label,
                    static_cast<double>(mails.bytes) / 1e6 / seconds,
                    static_cast<double>(mails.messages.size()) / seconds);
    };
    std::printf("\nCorpus: %zu messages, %.2f MB (1 MB = 10^6 bytes); medians of %d alternating "
                "rounds\n",
                mails.messages.size(), static_cast<double>(mails.bytes) / 1e6, rounds);
    line("Tovrin parse + extract", median(ours));
    line("GMime 3 parse + decode text", median(theirs));
    std::printf("Speed ratio (Tovrin / GMime): %.2f\n", median(ratios));
}

} // namespace

int main(int argc, char** argv) {
    g_mime_init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printComparison();
    benchmark::Shutdown();
    g_mime_shutdown();
    return 0;
}
