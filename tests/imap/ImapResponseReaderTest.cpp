#include "core/imap/ImapResponseReader.hpp"

#include "ImapErrorOf.hpp"
#include "core/imap/ImapError.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::imapErrorOf;

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Hands out the server's bytes in the given chunks, then reports the end of
// the stream the way the connection does.
struct ChunkedSource {
    std::vector<std::string> chunks;
    std::size_t next = 0;

    void operator()(Bytes& buffer) {
        if (next == chunks.size()) {
            throw ImapError::connectionFailed("服务器提前关闭连接");
        }
        const std::string& chunk = chunks[next++];
        buffer.insert(buffer.end(), chunk.begin(), chunk.end());
    }
};

// Every way of cutting `stream` into pieces of `size` bytes.
std::vector<std::string> cut(std::string_view stream, std::size_t size) {
    std::vector<std::string> chunks;
    for (std::size_t i = 0; i < stream.size(); i += size) {
        chunks.emplace_back(stream.substr(i, size));
    }
    return chunks;
}

} // namespace

void PrintTo(const ImapResponseReader::Reply& reply, std::ostream* out) {
    *out << ::testing::PrintToString(reply.lines) << " with " << reply.literals.size()
         << " literals";
}

namespace {

TEST(ImapResponseReaderTest, CutsLinesAtLfAloneOrCrLfWhereverTheChunksEnd) {
    const std::string stream = "* OK ready\r\n* LF only\nkept\rCR\r\r\n\xC4\xE3\xBA\xC3\r\n* tail";
    const std::vector<std::string> expected = {"* OK ready", "* LF only", "kept\rCR\r",
                                               "\xC3\x84\xC3\xA3\xC2\xBA\xC3\x83"};
    for (const std::size_t size : {1u, 2u, 3u, 7u, 64u}) {
        ImapResponseReader reader(ChunkedSource{cut(stream, size)});
        for (const std::string& line : expected) {
            EXPECT_EQ(reader.readLine(), line) << "chunks of " << size;
        }
        // A line without its end is not a line yet.
        const auto error = imapErrorOf([&] { reader.readLine(); });
        EXPECT_EQ(error.description(), "IMAP 连接失败：服务器提前关闭连接");
    }
}

TEST(ImapResponseReaderTest, CollectsUntaggedLinesAndLiteralsOfOneReply) {
    struct Case {
        const char* name;
        std::string stream;
        ImapResponseReader::Reply reply;
        std::string leftOver;
    };
    const Case cases[] = {
        {"literal joined with the line after it",
         "* 1 FETCH (UID 7 BODY[] {11}\r\nHello World)\r\nA0001 OK done\r\n",
         {{"* 1 FETCH (UID 7 BODY[] {11} )"}, {bytes("Hello World")}},
         ""},
        {"empty literal",
         "* 2 FETCH (BODY[] {0}\r\n)\r\nA0001 OK\r\n",
         {{"* 2 FETCH (BODY[] {0} )"}, {Bytes{}}},
         ""},
        {"the line after a literal is never the completion",
         "* X {3}\r\nabcA0001 OK\r\n* after\r\nA0001 ok lower case\r\n",
         {{"* X {3} A0001 OK", "* after"}, {bytes("abc")}},
         ""},
        {"the line after a literal may announce the next one",
         "* 5 FETCH (BODY[HEADER] {4}\r\nHd\r\n BODY[] {9}\r\nA0001 OK\n)\r\nA0001 OK\r\n",
         {{"* 5 FETCH (BODY[HEADER] {4}  BODY[] {9} )"}, {bytes("Hd\r\n"), bytes("A0001 OK\n")}},
         ""},
        {"brace groups without a count are ordinary",
         "* a {}\r\n* b {x1}\r\n* c {-5}\r\n* d {+5}\r\n* e {99999999999999999999999}\r\n* f }{\r\n"
         "A0001 OK\r\n",
         {{"* a {}", "* b {x1}", "* c {-5}", "* d {+5}", "* e {99999999999999999999999}", "* f }{"},
          {}},
         ""},
        {"other tags, continuations and a bare tag are lines",
         "+ go on\r\nA0002 OK not ours\r\nA0001\r\nA00011 OK\r\nA0001 OK\r\n* next reply\r\n",
         {{"+ go on", "A0002 OK not ours", "A0001", "A00011 OK"}, {}},
         "* next reply"},
    };
    for (const Case& c : cases) {
        for (const std::size_t size : {1u, 5u, 4096u}) {
            ImapResponseReader reader(ChunkedSource{cut(c.stream, size)});
            EXPECT_EQ(reader.readReply("A0001"), c.reply) << c.name << ", chunks of " << size;
            if (!c.leftOver.empty()) {
                EXPECT_EQ(reader.readLine(), c.leftOver) << c.name;
            }
        }
    }
}

TEST(ImapResponseReaderTest, CompletionOtherThanOkIsARejectionWithTheServersText) {
    const std::pair<std::string, std::string> cases[] = {
        {"* partial\r\nA0001 NO [AUTHENTICATIONFAILED] Invalid credentials\r\n",
         "NO [AUTHENTICATIONFAILED] Invalid credentials"},
        {"A0001 BAD Error in IMAP command\r\n", "BAD Error in IMAP command"},
        {"A0001 \r\n", ""},
        {"A0001 O\r\n", "O"},
    };
    for (const auto& [stream, completion] : cases) {
        ImapResponseReader reader(ChunkedSource{{stream}});
        const auto error = imapErrorOf([&] { reader.readReply("A0001"); });
        EXPECT_EQ(error.kind(), ImapError::Kind::commandRejected) << stream;
        EXPECT_EQ(error.detail(), completion);
        EXPECT_EQ(error.description(), "IMAP 服务器拒绝：" + completion);
    }
}

TEST(ImapResponseReaderTest, RunawayLinesAndLiteralsAreProtocolErrors) {
    // A literal announced beyond the cap fails before a byte of it is read.
    {
        ImapResponseReader reader(ChunkedSource{{"* 1 FETCH (BODY[] {268435457}\r\n"}});
        const auto error = imapErrorOf([&] { reader.readReply("A0001"); });
        EXPECT_EQ(error.kind(), ImapError::Kind::protocolError);
        EXPECT_EQ(error.description(), "IMAP 协议解析错误：字面量过大（超过 256 MiB）");
    }
    // A line may run to the cap, CR LF not counted; one byte more fails.
    const std::size_t cap = ImapResponseReader::maxLineLength;
    {
        ImapResponseReader reader(ChunkedSource{{std::string(cap, 'x') + "\r\n"}});
        EXPECT_EQ(reader.readLine().size(), cap);
    }
    std::string chainOfLiterals = "* 1 FETCH (BODY[] {0}\r\n";
    for (int i = 0; i < 17; ++i) {
        chainOfLiterals += std::string(1024 * 1024, 'z') + " {0}\r\n";
    }
    for (const std::string& stream :
         {std::string(cap + 1, 'x') + "\r\n", std::string(cap + 2, 'y'), chainOfLiterals}) {
        ImapResponseReader reader(ChunkedSource{cut(stream, 65536)});
        const auto error = imapErrorOf([&] { reader.readReply("A0001"); });
        EXPECT_EQ(error.kind(), ImapError::Kind::protocolError);
    }
}

TEST(ImapResponseReaderTest, LiteralTakesExactlyItsBytesAndLeavesTheRest) {
    ImapResponseReader reader(ChunkedSource{{"abc", "defg\r\nrest\r\n"}});
    EXPECT_EQ(reader.readLiteral(0), Bytes{});
    EXPECT_EQ(reader.readLiteral(5), bytes("abcde"));
    EXPECT_EQ(reader.readLine(), "fg");
    reader.clear();
    const auto error = imapErrorOf([&] { reader.readLine(); });
    EXPECT_EQ(error.kind(), ImapError::Kind::connectionFailed);
}

} // namespace
} // namespace tovrin
