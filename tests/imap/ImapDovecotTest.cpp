#include "core/imap/ImapClient.hpp"
#include "core/imap/ImapError.hpp"
#include "core/imap/ImapMailboxSession.hpp"
#include "core/model/ImapAccount.hpp"
#include "support/Maildir.hpp"
#include "support/ServerEnvironment.hpp"

#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <set>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The tests of this program keep to users 1 to 6 of the shared server.
class ImapDovecotTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = testing::serverEnvironment("dovecot");
        ::setenv("SSL_CERT_FILE", server_.at("DOVECOT_CA_FILE").c_str(), 1);
    }

    ImapAccount account(int user, bool tls = false) const {
        const std::string n = std::to_string(user);
        ImapAccount account;
        account.host = server_.at("DOVECOT_HOST");
        account.port = std::stoll(server_.at(tls ? "DOVECOT_TLS_PORT" : "DOVECOT_PORT"));
        account.useTLS = tls;
        account.username = server_.at("DOVECOT_USER_" + n);
        account.password = server_.at("DOVECOT_PASSWORD_" + n);
        return account;
    }

    // An empty INBOX; returns the UID the next message will get.
    std::uint32_t emptyInbox(int user) {
        const std::string& maildir = maildirOf(user);
        testing::emptyMaildir(maildir);
        const ImapAccount a = account(user);
        ImapClient client(a.host, a.port, false);
        client.connect();
        client.login(a.username, a.password);
        const auto reply = client.sendCommand("STATUS INBOX (UIDNEXT)");
        client.logout();
        for (const std::string& line : reply.lines) {
            const auto at = line.find("UIDNEXT ");
            if (at != std::string::npos) {
                return static_cast<std::uint32_t>(std::stoul(line.substr(at + 8)));
            }
        }
        ADD_FAILURE() << "no UIDNEXT in the STATUS reply";
        return 0;
    }

    const std::string& maildirOf(int user) const {
        return server_.at("DOVECOT_MAILDIR_" + std::to_string(user));
    }

    // Delivers `count` messages received at `when`; returns their bytes.
    std::set<Bytes> deliver(int user, int count, Date when, std::string_view subject) {
        std::set<Bytes> delivered;
        for (int i = 0; i < count; ++i) {
            const std::string message = testing::plainTextMessage(
                std::string(subject) + " " + std::to_string(i), "Your code is 123456");
            testing::deliverToMaildir(maildirOf(user), message, when);
            delivered.emplace(message.begin(), message.end());
        }
        return delivered;
    }

    static std::vector<std::uint32_t> uidsOf(const ImapClient::NewMessages& result) {
        std::vector<std::uint32_t> uids;
        for (const auto& message : result.messages) {
            uids.push_back(message.uid);
        }
        return uids;
    }

    static std::vector<std::uint32_t> range(std::uint32_t first, std::uint32_t last) {
        std::vector<std::uint32_t> uids;
        for (std::uint32_t uid = first; uid <= last; ++uid) {
            uids.push_back(uid);
        }
        return uids;
    }

    std::map<std::string, std::string> server_;
};

TEST_F(ImapDovecotTest, ConnectionTestCountsInboxOverPlainTcpAndTls) {
    emptyInbox(2);
    deliver(2, 3, systemNow(), "count");
    for (const bool tls : {false, true}) {
        const ImapTestResult expected{.ok = true, .messageCount = 3, .error = std::nullopt};
        EXPECT_EQ(ImapClient::testConnection(account(2, tls)), expected) << "TLS " << tls;
    }
}

TEST_F(ImapDovecotTest, RefusesWrongPasswordsAndCertificatesItCannotTrust) {
    struct Case {
        const char* name;
        ImapAccount account;
        std::string trustedCa;
        std::string errorStart;
        std::string errorPart;
    };
    ImapAccount wrongPassword = account(2);
    wrongPassword.password += "x";
    ImapAccount wrongHost = account(2, true);
    wrongHost.host = "localhost"; // the certificate names 127.0.0.1 only
    const Case cases[] = {
        {"wrong password", wrongPassword, server_.at("DOVECOT_CA_FILE"),
         "IMAP 服务器拒绝：NO [AUTHENTICATIONFAILED]", ""},
        {"certificate from an unknown CA", account(2, true),
         server_.at("DOVECOT_UNTRUSTED_CA_FILE"), "IMAP 连接失败：", "certificate verify failed"},
        {"certificate for another host", wrongHost, server_.at("DOVECOT_CA_FILE"),
         "IMAP 连接失败：", "mismatch"},
    };
    for (const Case& c : cases) {
        ::setenv("SSL_CERT_FILE", c.trustedCa.c_str(), 1);
        const ImapTestResult result = ImapClient::testConnection(c.account);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.messageCount, std::nullopt) << c.name;
        const std::string error = result.error.value_or("");
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find(c.account.password), std::string::npos) << c.name;
        EXPECT_THROW(ImapClient::fetchNewMessages(c.account, 0), ImapError) << c.name;
    }
}

TEST_F(ImapDovecotTest, FetchesTodaysMailFirstThenOnlyWhatIsNew) {
    // User 1's password holds a space, a double quote and a backslash.
    const std::uint32_t next = emptyInbox(1);
    const std::set<Bytes> first = deliver(1, 3, systemNow() - 5min, "first");
    const auto run1 = ImapClient::fetchNewMessages(account(1), 0);
    EXPECT_EQ(uidsOf(run1), range(next, next + 2));
    EXPECT_EQ(run1.highestUid, next + 2);
    std::set<Bytes> fetched;
    for (const auto& message : run1.messages) {
        fetched.insert(message.rawData);
    }
    EXPECT_EQ(fetched, first);

    const std::set<Bytes> second = deliver(1, 2, systemNow(), "second");
    const auto run2 = ImapClient::fetchNewMessages(account(1, true), run1.highestUid);
    EXPECT_EQ(uidsOf(run2), range(next + 3, next + 4));
    EXPECT_EQ(std::set<Bytes>({run2.messages[0].rawData, run2.messages[1].rawData}), second);

    const auto run3 = ImapClient::fetchNewMessages(account(1), run2.highestUid);
    EXPECT_TRUE(run3.messages.empty());
    EXPECT_EQ(run3.highestUid, next + 4);
}

TEST_F(ImapDovecotTest, KeepsToTheCapAndTheMaximumAgeButCoversWhatItPassedOver) {
    const std::uint32_t next = emptyInbox(3);
    // First run with only old mail: the newest by sequence, up to the cap.
    deliver(3, 12, systemNow() - 72h, "old");
    const auto old = ImapClient::fetchNewMessages(account(3), 0, 5, 0);
    EXPECT_EQ(uidsOf(old), range(next + 7, next + 11));
    EXPECT_EQ(old.highestUid, next + 11);
    // The same with the age limit: all too old, all covered.
    const auto aged = ImapClient::fetchNewMessages(account(3), 0, 5, 600);
    EXPECT_TRUE(aged.messages.empty());
    EXPECT_EQ(aged.highestUid, next + 11);

    // Above lastUid: 15 new ones, cap 10.
    deliver(3, 15, systemNow(), "new");
    const auto capped = ImapClient::fetchNewMessages(account(3), old.highestUid, 10, 600);
    EXPECT_EQ(uidsOf(capped), range(next + 17, next + 26));
    EXPECT_EQ(capped.highestUid, next + 26);

    // One 20 minutes old, one fresh: only the fresh one, both covered.
    const std::set<Bytes> stale = deliver(3, 1, systemNow() - 20min, "stale");
    const std::set<Bytes> fresh = deliver(3, 1, systemNow() - 1min, "fresh");
    const auto byAge = ImapClient::fetchNewMessages(account(3), capped.highestUid, 8, 600);
    ASSERT_EQ(byAge.messages.size(), 1u);
    EXPECT_EQ(byAge.messages[0].rawData, *fresh.begin());
    EXPECT_EQ(byAge.highestUid, next + 28);
}

TEST_F(ImapDovecotTest, AccountsFetchInParallelEachWithItsOwnClient) {
    // The mail sync's pattern: one run per account at the same time.
    std::map<int, std::uint32_t> next;
    std::map<int, std::set<Bytes>> delivered;
    for (const int user : {5, 6}) {
        next[user] = emptyInbox(user);
        delivered[user] = deliver(user, 4, systemNow(), "parallel " + std::to_string(user));
    }
    std::map<int, std::future<ImapClient::NewMessages>> runs;
    for (const auto& [user, _] : next) {
        const ImapAccount a = account(user, user == 6);
        runs[user] =
            std::async(std::launch::async, [a] { return ImapClient::fetchNewMessages(a, 0); });
    }
    for (auto& [user, run] : runs) {
        const auto result = run.get();
        EXPECT_EQ(uidsOf(result), range(next[user], next[user] + 3)) << "user " << user;
        std::set<Bytes> fetched;
        for (const auto& message : result.messages) {
            fetched.insert(message.rawData);
        }
        EXPECT_EQ(fetched, delivered[user]) << "user " << user;
    }
}

TEST_F(ImapDovecotTest, FetchingLeavesEveryMessageUnseen) {
    emptyInbox(4);
    deliver(4, 2, systemNow(), "unread");
    EXPECT_EQ(ImapClient::fetchNewMessages(account(4), 0).messages.size(), 2u);
    EXPECT_TRUE(ImapClient::testConnection(account(4, true)).ok);
    const std::vector<std::string> flags = testing::maildirFlags(maildirOf(4));
    ASSERT_EQ(flags.size(), 2u);
    for (const std::string& letters : flags) {
        EXPECT_EQ(letters.find('S'), std::string::npos) << letters;
    }
    // Marking one seen shows up in the flags: the check above can see it.
    const ImapAccount a = account(4);
    ImapClient client(a.host, a.port, false);
    client.connect();
    client.login(a.username, a.password);
    client.sendCommand("SELECT INBOX");
    client.sendCommand("STORE 1 +FLAGS (\\Seen)");
    client.logout();
    int seen = 0;
    for (const std::string& letters : testing::maildirFlags(maildirOf(4))) {
        seen += letters.find('S') != std::string::npos;
    }
    EXPECT_EQ(seen, 1);
}

} // namespace
} // namespace tovrin
