#include "core/imap/ImapClient.hpp"

#include "ImapErrorOf.hpp"
#include "ScriptedImapServer.hpp"
#include "core/imap/ImapError.hpp"
#include "core/imap/ImapTlsLibrary.hpp"
#include "core/model/ImapAccount.hpp"
#include "support/ProbeProgram.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::C;
using testing::hangUp;
using testing::imapErrorOf;
using testing::pause;
using testing::raw;
using testing::S;
using testing::ScriptedImapServer;
using testing::ScriptStep;
using Bytes = std::vector<std::uint8_t>;

constexpr double shortTimeout = 0.3;

ImapAccount accountFor(const ScriptedImapServer& server, std::string username = "me",
                       std::string password = "secret") {
    ImapAccount account;
    account.host = "127.0.0.1";
    account.port = server.port();
    account.useTLS = false;
    account.username = std::move(username);
    account.password = std::move(password);
    return account;
}

Date utc(int year, unsigned month, unsigned day, int hour, int minute) {
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)) +
           hours(hour) + minutes(minute);
}

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(ImapClientTest, NormalisesHostAndPortAndRefusesAnEmptyHost) {
    EXPECT_EQ(ImapClient(" \n imap.example.com\t\r\n", 0, true).host(), "imap.example.com");
    const std::pair<std::int64_t, std::uint16_t> ports[] = {
        {0, 1}, {-5, 1}, {993, 993}, {65535, 65535}, {70000, 65535}};
    for (const auto& [given, held] : ports) {
        EXPECT_EQ(ImapClient("h", given, false).port(), held) << given;
    }
    for (const char* host : {"", " \r\n "}) {
        ImapClient client(host, 993, true);
        const auto error = imapErrorOf([&] { client.connect(); });
        EXPECT_EQ(error.description(), "无效的 IMAP 服务器地址或端口");
    }
}

TEST(ImapClientTest, JudgesTheGreeting) {
    struct Case {
        std::string greeting;
        bool accepted;
    };
    const Case cases[] = {
        {"* OK ready", true},      {"* PREAUTH logged in already", true},
        {"* ok lower case", true}, {"* BROKEN but holds the letters: bOOKed", true},
        {"* BYE busy", false},     {"\xFF\xFE garbage", false},
    };
    for (const Case& c : cases) {
        ScriptedImapServer server({S(c.greeting)});
        ImapClient client("127.0.0.1", server.port(), false, shortTimeout);
        if (c.accepted) {
            EXPECT_NO_THROW(client.connect()) << c.greeting;
        } else {
            const auto error = imapErrorOf([&] { client.connect(); });
            EXPECT_EQ(error.kind(), ImapError::Kind::protocolError) << c.greeting;
            EXPECT_EQ(error.description().rfind("IMAP 协议解析错误：异常欢迎头：", 0), 0u);
        }
    }
    ScriptedImapServer bye({S("* BYE busy")});
    ImapClient client("127.0.0.1", bye.port(), false, shortTimeout);
    EXPECT_EQ(imapErrorOf([&] { client.connect(); }).description(),
              "IMAP 协议解析错误：异常欢迎头：* BYE busy");
}

TEST(ImapClientTest, ConnectionFailuresCarryTheReason) {
    // A port nobody listens on: take a free one and close it again.
    std::uint16_t closedPort = 0;
    {
        ScriptedImapServer probe({});
        closedPort = probe.port();
    }
    ImapClient refused("127.0.0.1", closedPort, false, shortTimeout);
    EXPECT_EQ(imapErrorOf([&] { refused.connect(); }).description(),
              "IMAP 连接失败：Connection refused");

    ScriptedImapServer closing({hangUp()});
    ImapClient early("127.0.0.1", closing.port(), false, shortTimeout);
    EXPECT_EQ(imapErrorOf([&] { early.connect(); }).description(),
              "IMAP 连接失败：服务器提前关闭连接");
}

TEST(ImapClientTest, SilentServerTimesOutAndTheLateReplyNeverArrives) {
    // No greeting at all, and no answer to a TLS handshake.
    for (const bool tls : {false, true}) {
        ScriptedImapServer server({});
        ImapClient client("127.0.0.1", server.port(), tls, shortTimeout);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(imapErrorOf([&] { client.connect(); }).description(), "IMAP 连接或读取超时")
            << "TLS " << tls;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    }
    // A completion that comes after the time-out: the connection is closed,
    // so the next command cannot take it for its own.
    ScriptedImapServer server({S("* OK ready"), C("A0001 NOOP"), pause(700ms), S("A0001 OK late"),
                               S("A0002 OK late too")});
    ImapClient client("127.0.0.1", server.port(), false, shortTimeout);
    client.connect();
    EXPECT_EQ(imapErrorOf([&] { client.sendCommand("NOOP"); }).kind(), ImapError::Kind::timeout);
    EXPECT_EQ(imapErrorOf([&] { client.sendCommand("NOOP"); }).description(),
              "IMAP 连接失败：连接未建立");
    EXPECT_EQ(server.received(), server.scriptedClientLines());
}

TEST(ImapClientTest, TimeOutBoundsEachWaitNotTheWholeReply) {
    // Chunks 125 ms apart: the reply takes longer than the time-out, yet no
    // single wait comes near it.
    ScriptedImapServer server({S("* OK ready"), C("A0001 EXAMINE INBOX"), raw("* 1 EXI"),
                               pause(125ms), raw("STS\r\n* 2 EX"), pause(125ms), raw("ISTS\r\n"),
                               pause(125ms), raw("* 3 EXISTS\r\n"), pause(125ms), raw("* 4 "),
                               pause(125ms), raw("OK\r\n"), pause(125ms),
                               S("A0001 OK [READ-ONLY] done")});
    ImapClient client("127.0.0.1", server.port(), false, 0.6);
    client.connect();
    EXPECT_EQ(client.examineInbox(), 3);
}

TEST(ImapClientTest, ServerClosingInsideALiteralFailsTheCommand) {
    ScriptedImapServer server({S("* OK ready"), C("A0001 UID FETCH 1 (UID BODY.PEEK[])"),
                               raw("* 1 FETCH (UID 1 BODY[] {100}\r\nonly the first part"),
                               hangUp()});
    ImapClient client("127.0.0.1", server.port(), false, shortTimeout);
    client.connect();
    EXPECT_EQ(imapErrorOf([&] { client.fetchMessage(1); }).description(),
              "IMAP 连接失败：服务器提前关闭连接");
}

TEST(ImapClientTest, RunawayRepliesCloseTheConnection) {
    const std::string announcedTooLarge = "* 1 FETCH (UID 1 BODY[] {268435457}\r\n";
    const std::string endlessLine = "* " + std::string(ImapResponseReader::maxLineLength, 'x');
    // Each line in time and short, but more of them than one reply may hold.
    std::string endlessLines;
    const std::size_t lineCount = ImapResponseReader::maxReplySize / (sizeof(std::string) + 4) + 1;
    endlessLines.reserve(lineCount * 6);
    for (std::size_t i = 0; i < lineCount; ++i) {
        endlessLines += "* OK\r\n";
    }
    for (const std::string& reply : {announcedTooLarge, endlessLine, endlessLines}) {
        ScriptedImapServer server(
            {S("* OK ready"), C("A0001 UID FETCH 1 (UID BODY.PEEK[])"), raw(reply), S("A0001 OK")});
        ImapClient client("127.0.0.1", server.port(), false, shortTimeout);
        client.connect();
        EXPECT_EQ(imapErrorOf([&] { client.fetchMessage(1); }).kind(),
                  ImapError::Kind::protocolError);
        EXPECT_EQ(imapErrorOf([&] { client.sendCommand("NOOP"); }).description(),
                  "IMAP 连接失败：连接未建立");
    }
}

TEST(ImapClientTest, TheReplyCapBoundsTheClientsMemory) {
    // Whatever a reply is made of, the client stops at the cap having held
    // about that much; twice the cap leaves room for the allocator's own
    // ways and the sanitizers' bookkeeping, the allowance for the receive
    // buffer and the process's threads.
    constexpr long capKiB = ImapResponseReader::maxReplySize / 1024;
    constexpr long allowanceKiB = 64 * 1024;
    const std::string largeLiteral =
        "* 1 FETCH (UID 1 BODY[] {100000000}\r\n" + std::string(100'000'000, 'x') + ")\r\n";
    const std::string overCap = "IMAP 协议解析错误：响应过大（超过 320 MiB）";
    struct Case {
        std::string name;
        std::string start;
        std::string repeated;
        std::string outcome;
    };
    const Case cases[] = {
        {"short untagged lines", "", "* 1 EXISTS\r\n", overCap},
        {"empty literals", "", "* 1 FETCH {0}\r\n\r\n", overCap},
        {"empty literals with a line each", "", "* 1 FETCH (UID 1 BODY[] {0}\r\n FLAGS ())\r\n",
         overCap},
        // One response that never ends: the line it makes stops it first.
        {"empty literals in one response", "* 1 FETCH {0}\r\n", "{0}\r\n",
         "IMAP 协议解析错误：响应行过长（超过 16 MiB）"},
        {"large literals", "", largeLiteral, overCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedImapServer server({S("* OK ready"), C("A0001 UID FETCH 1 (UID BODY.PEEK[])"),
                                   raw(c.start), testing::endless(c.repeated)});
        // Freed memory goes back to the allocator at once, as without the
        // sanitizers, instead of waiting in quarantine.
        const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:quarantine_size_mb=0\" " +
                                    std::string(TOVRIN_IMAP_PEAK_MEMORY_PROBE) + " " +
                                    std::to_string(server.port());
        std::FILE* probe = ::popen(command.c_str(), "r");
        ASSERT_NE(probe, nullptr);
        long before = 0;
        long after = 0;
        char outcome[256] = {};
        const int read = std::fscanf(probe, "%ld %ld %255[^\n]", &before, &after, outcome);
        EXPECT_EQ(::pclose(probe), 0);
        ASSERT_EQ(read, 3);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_LT(after - before, 2 * capKiB + allowanceKiB);
    }
}

// TLS connections live in a module that the first of them loads, with libssl:
// a plain connection loads neither, and a missing module fails the
// connection with an error that names it. Each case runs in a process of its
// own, so that nothing an earlier case loaded counts.
TEST(ImapClientTest, OnlyTlsLoadsTheTlsModuleAndAMissingOneFailsTheConnection) {
    ScriptedImapServer greeting({S("* OK ready")});
    ScriptedImapServer closing({hangUp()});
    const struct Case {
        const char* name;
        const char* probe;
        const char* mode;
        std::uint16_t port;
        // The start of what the probe prints.
        const char* expected;
    } cases[] = {
        {"plain", TOVRIN_IMAP_TLS_LOAD_PROBE, "plain", greeting.port(), "0 0 connected"},
        {"TLS", TOVRIN_IMAP_TLS_LOAD_PROBE, "tls", closing.port(), "1 1 IMAP 连接失败："},
        {"TLS without the module", TOVRIN_IMAP_TLS_LOAD_PROBE_WITHOUT_MODULE, "tls", closing.port(),
         "0 0 IMAP 连接失败：无法加载 TLS 模块 tovrin-imap-tls.so：tovrin-imap-tls.so: cannot "
         "open shared object file: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string command =
            std::string(c.probe) + " " + c.mode + " " + std::to_string(c.port);
        const testing::ProbeRun run = testing::runProbe(command);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.output.starts_with(c.expected)) << run.output;
    }
}

// A library that is not this build's TLS module is refused by name.
TEST(ImapClientTest, AForeignTlsModuleIsAConnectionFailureThatNamesIt) {
    const ImapError error = imapErrorOf([] { ImapTlsLibrary::load("libcrypto.so.3"); });
    EXPECT_EQ(error.kind(), ImapError::Kind::connectionFailed);
    EXPECT_EQ(error.description(), "IMAP 连接失败：无法加载 TLS 模块 libcrypto.so.3：版本不符");
}

TEST(ImapClientTest, GarbageLinesAreOrdinaryLines) {
    ScriptedImapServer server({S("* OK ready"), C("A0001 NOOP"),
                               raw(std::string("\x00\x01\x02 junk\r\n", 10) +
                                   "}{\r\n{12\r\n* 5 FETCH {-1}\r\n\xC0\xAF\r\n"
                                   "A0001\r\nA0001 OK\r\n")});
    ImapClient client("127.0.0.1", server.port(), false, shortTimeout);
    client.connect();
    const auto reply = client.sendCommand("NOOP");
    const std::vector<std::string> lines = {std::string("\x00\x01\x02 junk", 8),
                                            "}{",
                                            "{12",
                                            "* 5 FETCH {-1}",
                                            "\xC3\x80\xC2\xAF",
                                            "A0001"};
    EXPECT_EQ(reply.lines, lines);
    EXPECT_TRUE(reply.literals.empty());
}

TEST(ImapClientTest, TagsCountUpAndNeverRepeatAcrossADisconnect) {
    ScriptedImapServer server({S("* OK ready"), C("A0001 NOOP"), S("A0001 OK"), C("A0002 NOOP"),
                               S("* 3 EXPUNGE"), S("A0002 NO busy"), C("A0003 NOOP"),
                               S("A0003 OK")});
    ImapClient client("127.0.0.1", server.port(), false, shortTimeout);
    client.connect();
    client.sendCommand("NOOP");
    EXPECT_EQ(imapErrorOf([&] { client.sendCommand("NOOP"); }).description(),
              "IMAP 服务器拒绝：NO busy");
    client.sendCommand("NOOP");
    client.disconnect();
    client.disconnect();
    EXPECT_EQ(imapErrorOf([&] { client.sendCommand("NOOP"); }).description(),
              "IMAP 连接失败：连接未建立");
    EXPECT_EQ(server.received(), server.scriptedClientLines());
}

// The mailbox dialogue of a fetch run, line by line.
struct FetchCase {
    const char* name;
    std::uint32_t lastUid;
    int maxCount;
    double maxAgeSeconds;
    std::vector<testing::ScriptStep> afterExamine;
    std::vector<std::uint32_t> fetchedUids;
    std::uint32_t highestUid;
};

std::vector<testing::ScriptStep> loginAndExamine(std::int64_t exists) {
    return {S("* OK [CAPABILITY IMAP4rev1] ready"),
            C(R"(A0001 LOGIN "me" "secret")"),
            S("A0001 OK Logged in"),
            C("A0002 EXAMINE INBOX"),
            S("* FLAGS (\\Seen)"),
            S("* " + std::to_string(exists) + " EXISTS"),
            S("A0002 OK [READ-ONLY] Examine completed")};
}

std::string message(std::uint32_t uid) {
    return "Subject: message " + std::to_string(uid) + "\r\n\r\nbody\r\n";
}

std::vector<testing::ScriptStep> fetchOf(int tag, std::uint32_t uid) {
    const std::string t = "A" + std::string(tag < 10 ? "000" : "00") + std::to_string(tag);
    const std::string body = message(uid);
    return {C(t + " UID FETCH " + std::to_string(uid) + " (UID BODY.PEEK[])"),
            raw("* " + std::to_string(uid) + " FETCH (UID " + std::to_string(uid) + " BODY[] {" +
                std::to_string(body.size()) + "}\r\n" + body + ")\r\n"),
            S(t + " OK Fetch completed")};
}

template <typename... Parts>
std::vector<testing::ScriptStep> joined(std::vector<testing::ScriptStep> first, Parts... rest) {
    (first.insert(first.end(), rest.begin(), rest.end()), ...);
    return first;
}

std::vector<testing::ScriptStep> logoutAt(int tag) {
    const std::string t = "A000" + std::to_string(tag);
    return {C(t + " LOGOUT"), S("* BYE Logging out"), S(t + " OK Logout completed")};
}

TEST(ImapClientTest, FetchRunsTheMailboxDialogue) {
    // At 2026-03-08 01:30 UTC.
    const Date now = utc(2026, 3, 8, 1, 30);
    const FetchCase cases[] = {
        {"two new messages above lastUid, dates checked",
         1200,
         8,
         600,
         joined(std::vector{C("A0003 UID SEARCH UID 1201:*"), S("* SEARCH 1201 1202"),
                            S("A0003 OK"), C("A0004 UID FETCH 1201,1202 (UID INTERNALDATE)"),
                            S(R"(* 1 FETCH (UID 1201 INTERNALDATE "08-Mar-2026 01:25:00 +0000"))"),
                            S(R"(* 2 FETCH (UID 1202 INTERNALDATE "08-Mar-2026 09:29:00 +0800"))"),
                            S("A0004 OK")},
                fetchOf(5, 1201), fetchOf(6, 1202), logoutAt(7)),
         {1201, 1202},
         1202},
        {"range past the end answers the last message",
         500,
         8,
         600,
         joined(std::vector{C("A0003 UID SEARCH UID 501:*"), S("* SEARCH 500"), S("A0003 OK")},
                logoutAt(4)),
         {},
         500},
        {"only the highest of the new UIDs, the rest still counted",
         100,
         2,
         0,
         joined(std::vector{C("A0003 UID SEARCH UID 101:*"), S("* SEARCH 104 101 103 102 105 105"),
                            S("A0003 OK")},
                fetchOf(4, 104), fetchOf(5, 105), logoutAt(6)),
         {104, 105},
         105},
        {"old messages are passed over but covered; undated ones and replies without a "
         "literal",
         10,
         8,
         600,
         joined(std::vector{C("A0003 UID SEARCH UID 11:*"), S("* SEARCH 11 12 13"), S("A0003 OK"),
                            C("A0004 UID FETCH 11,12,13 (UID INTERNALDATE)"),
                            S(R"(* 1 FETCH (UID 11 INTERNALDATE "08-Mar-2026 01:10:00 +0000"))"),
                            S(R"(* 2 FETCH (UID 12 INTERNALDATE "08-Mar-2026 01:29:00 +0000"))"),
                            S("A0004 OK"), C("A0005 UID FETCH 12 (UID BODY.PEEK[])"),
                            S("* 2 FETCH (UID 12 FLAGS ())"), S("A0005 OK")},
                fetchOf(6, 13), logoutAt(7)),
         {13},
         13},
        {"a date centuries back is simply old",
         30,
         8,
         600,
         joined(std::vector{C("A0003 UID SEARCH UID 31:*"), S("* SEARCH 31 32"), S("A0003 OK"),
                            C("A0004 UID FETCH 31,32 (UID INTERNALDATE)"),
                            S(R"(* 1 FETCH (UID 31 INTERNALDATE "01-Jan-1700 00:00:00 +0000"))"),
                            S(R"(* 2 FETCH (UID 32 INTERNALDATE "08-Mar-2026 01:29:00 +0000"))"),
                            S("A0004 OK")},
                fetchOf(5, 32), logoutAt(6)),
         {32},
         32},
        {"first run: nothing since yesterday, so the newest by sequence",
         0,
         10,
         0,
         joined(std::vector{C("A0003 UID SEARCH SINCE 07-Mar-2026"), S("* SEARCH"), S("A0003 OK"),
                            C("A0004 UID SEARCH 16:*"), S("* SEARCH 16 17 18 19 20 21 22 23 24 25"),
                            S("A0004 OK")},
                fetchOf(5, 16), fetchOf(6, 17), fetchOf(7, 18), fetchOf(8, 19), fetchOf(9, 20),
                fetchOf(10, 21), fetchOf(11, 22), fetchOf(12, 23), fetchOf(13, 24), fetchOf(14, 25),
                std::vector{C("A0015 LOGOUT"), S("A0015 OK")}),
         {16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
         25},
        {"first run on an empty INBOX searches ALL and still logs out",
         0,
         8,
         600,
         joined(std::vector{C("A0003 UID SEARCH SINCE 07-Mar-2026"), S("A0003 BAD no SINCE here"),
                            C("A0004 UID SEARCH ALL"), S("* SEARCH"), S("A0004 OK")},
                logoutAt(5)),
         {},
         0},
        {"a failing date fetch lets every candidate through",
         0,
         0,
         600,
         joined(std::vector{C("A0003 UID SEARCH SINCE 07-Mar-2026"), S("* SEARCH 7 8"),
                            S("A0003 OK"), C("A0004 UID FETCH 8 (UID INTERNALDATE)"),
                            S("A0004 NO not now")},
                fetchOf(5, 8), logoutAt(6)),
         {8},
         8},
        {"nothing lies above the largest UID", 4294967295u, 8, 600, logoutAt(3), {}, 4294967295u},
    };
    for (const FetchCase& c : cases) {
        const std::int64_t exists = c.lastUid == 0 && c.highestUid == 0 ? 0 : 25;
        ScriptedImapServer server(joined(loginAndExamine(exists), c.afterExamine));
        const auto result = ImapClient::fetchNewMessages(accountFor(server), c.lastUid, c.maxCount,
                                                         c.maxAgeSeconds, [now] { return now; });
        std::vector<ImapFetchedMessage> expected;
        for (const std::uint32_t uid : c.fetchedUids) {
            expected.push_back({uid, bytes(message(uid))});
        }
        EXPECT_EQ(result.messages, expected) << c.name;
        EXPECT_EQ(result.highestUid, c.highestUid) << c.name;
        EXPECT_EQ(server.received(), server.scriptedClientLines()) << c.name;
    }
}

TEST(ImapClientTest, FetchTakesTheLongestLiteralOfAReply) {
    const std::string small(120, 's'), large(4000, 'L');
    ScriptedImapServer server(joined(
        loginAndExamine(5),
        std::vector{C("A0003 UID SEARCH UID 5:*"), S("* SEARCH 5"), S("A0003 OK"),
                    C("A0004 UID FETCH 5 (UID BODY.PEEK[])"),
                    raw("* 5 FETCH (UID 5 BODY[HEADER] {120}\r\n" + small + " BODY[] {4000}\r\n"),
                    raw(large + ")\r\n"), S("A0004 OK")},
        logoutAt(5)));
    const auto result = ImapClient::fetchNewMessages(accountFor(server), 4, 8, 0);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].rawData, bytes(large));
}

TEST(ImapClientTest, AFailedStepDropsTheConnectionWithoutLogout) {
    // The second message fetch is rejected: the run fails, nothing is
    // returned, and the connection is dropped without LOGOUT.
    ScriptedImapServer failing(joined(
        loginAndExamine(9),
        std::vector{C("A0003 UID SEARCH UID 8:*"), S("* SEARCH 8 9"), S("A0003 OK")}, fetchOf(4, 8),
        std::vector{C("A0005 UID FETCH 9 (UID BODY.PEEK[])"), S("A0005 NO gone")}));
    EXPECT_EQ(imapErrorOf([&] {
                  ImapClient::fetchNewMessages(accountFor(failing), 7, 8, 0);
              }).description(),
              "IMAP 服务器拒绝：NO gone");
    EXPECT_EQ(failing.received(), failing.scriptedClientLines());

    ScriptedImapServer rejecting({S("* OK ready"), C(R"(A0001 LOGIN "me" "wrong")"),
                                  S("A0001 NO [AUTHENTICATIONFAILED] Invalid credentials")});
    const ImapTestResult result = ImapClient::testConnection(accountFor(rejecting, "me", "wrong"));
    const ImapTestResult expected{
        .ok = false,
        .messageCount = std::nullopt,
        .error = "IMAP 服务器拒绝：NO [AUTHENTICATIONFAILED] Invalid credentials"};
    EXPECT_EQ(result, expected);
    EXPECT_EQ(rejecting.received(), rejecting.scriptedClientLines());
}

TEST(ImapClientTest, OnlyARefusalOfAnOptionalStepCountsAsFindingNothing) {
    // Each step whose NO or BAD answer means "nothing found": the commands
    // up to it and the lastUid the run starts from.
    struct Step {
        const char* name;
        std::uint32_t lastUid;
        std::vector<ScriptStep> before;
    };
    const Step steps[] = {
        {"search since yesterday", 0, {C("A0003 UID SEARCH SINCE 07-Mar-2026")}},
        {"search of the newest by sequence",
         0,
         {C("A0003 UID SEARCH SINCE 07-Mar-2026"), S("* SEARCH"), S("A0003 OK"),
          C("A0004 UID SEARCH 18:*")}},
        {"fetch of the dates",
         10,
         {C("A0003 UID SEARCH UID 11:*"), S("* SEARCH 11"), S("A0003 OK"),
          C("A0004 UID FETCH 11 (UID INTERNALDATE)")}},
    };
    const std::pair<ScriptStep, const char*> failures[] = {
        {pause(400ms), "IMAP 连接或读取超时"},
        {raw("* " + std::string(ImapResponseReader::maxLineLength, 'x') + "\r\n"),
         "IMAP 协议解析错误：响应行过长（超过 16 MiB）"},
    };
    const Date now = utc(2026, 3, 8, 1, 30);
    for (const Step& step : steps) {
        for (const auto& [failure, description] : failures) {
            SCOPED_TRACE(std::string(step.name) + ": " + description);
            ScriptedImapServer server(
                joined(loginAndExamine(25), step.before, std::vector{failure}));
            EXPECT_EQ(imapErrorOf([&] {
                          ImapClient::fetchNewMessages(
                              accountFor(server), step.lastUid, 8, 600, [now] { return now; },
                              shortTimeout);
                      }).description(),
                      description);
            EXPECT_EQ(server.received(), server.scriptedClientLines());
        }
    }
}

TEST(ImapClientTest, ARejectedLoginNeverShowsThePassword) {
    // A server that echoes the command in its rejection, as sent (quoted)
    // and as typed: the error that reaches the account's lastError masks it.
    const std::string password = R"(pa"ss\word)";
    const std::string login = R"(A0001 LOGIN "me" "pa\"ss\\word")";
    const auto rejectingServer = [&] {
        return std::make_unique<ScriptedImapServer>(std::vector{
            S("* OK ready"), C(login),
            S(R"(A0001 NO login "me" "pa\"ss\\word" refused; password pa"ss\word is wrong)")});
    };
    const std::string expected =
        R"(IMAP 服务器拒绝：NO login "me" "***" refused; password *** is wrong)";

    const auto fetching = rejectingServer();
    EXPECT_EQ(imapErrorOf([&] {
                  ImapClient::fetchNewMessages(accountFor(*fetching, "me", password), 0);
              }).description(),
              expected);
    EXPECT_EQ(fetching->received(), fetching->scriptedClientLines());

    const auto checking = rejectingServer();
    EXPECT_EQ(ImapClient::testConnection(accountFor(*checking, "me", password)).error, expected);
}

TEST(ImapClientTest, LoginSendsQuotedValuesAndRefusesLineBreaks) {
    ScriptedImapServer server(
        joined(std::vector{S("* OK ready"), C(R"(A0001 LOGIN "user\"x\\" "p \"w\\d")"),
                           S("A0001 OK"), C("A0002 EXAMINE INBOX"), S("* 4 EXISTS"), S("A0002 OK")},
               logoutAt(3)));
    const ImapTestResult result =
        ImapClient::testConnection(accountFor(server, R"(user"x\)", R"(p "w\d)"));
    EXPECT_EQ(result, (ImapTestResult{.ok = true, .messageCount = 4, .error = std::nullopt}));
    EXPECT_EQ(server.received(), server.scriptedClientLines());

    // A value that would end the command line early is refused before the
    // client even connects.
    for (const auto& [username, password] :
         {std::pair<std::string, std::string>{"me", "x\r\nA0002 DELETE INBOX"},
          {"me\n", "secret"},
          {"me", std::string("se\0cret", 7)}}) {
        ScriptedImapServer untouched({S("* OK ready")});
        // Clang 14 cannot capture a structured binding in a lambda.
        const ImapAccount account = accountFor(untouched, username, password);
        const auto error = imapErrorOf([&] { ImapClient::fetchNewMessages(account, 0); });
        EXPECT_EQ(error.kind(), ImapError::Kind::invalidCredentials);
        EXPECT_EQ(error.description().find("DELETE"), std::string::npos);
        const ImapTestResult test = ImapClient::testConnection(account);
        EXPECT_FALSE(test.ok);
        EXPECT_EQ(untouched.connections(), 0);
    }
}

} // namespace
} // namespace tovrin
