/*
 * Measures how long ImapClient takes to fetch a fixed batch of new mail, over plain TCP and over
 * TLS. Each benchmark prepares its mailboxes before the timed loop: it empties the Maildir, notes
 * the highest UID and only then delivers the batch. The timed fetches start from that noted UID,
 * which never moves, so each iteration asks for the same messages again.
 */
#include "core/imap/ImapClient.hpp"
#include "core/model/ImapAccount.hpp"
#include "support/Maildir.hpp"
#include "support/ServerEnvironment.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <future>
#include <stdexcept>

// Fetch runs against the local Dovecot of tests/servers/dovecot.sh: ten
// messages from one account, and ten such accounts at once as the mail sync
// polls them (one client each, in parallel).
namespace {

using tovrin::ImapAccount;
using tovrin::ImapClient;

constexpr int messagesPerAccount = 10;
constexpr int parallelAccounts = 10;

struct Mailbox {
    ImapAccount account;
    std::uint32_t lastUid = 0; // just below the benchmark's messages
};

// Read once, on the first call, and shared by all later ones; at() on the result throws when a key
// is absent.
const std::map<std::string, std::string>& server() {
    static const auto values = tovrin::testing::serverEnvironment("dovecot");
    return values;
}

// A verification mail of a realistic size (about 6 KB with its HTML part).
std::string sampleMessage(int index) {
    std::string body = "Your verification code is " + std::to_string(100000 + index) + ".\r\n";
    for (int line = 0; line < 80; ++line) {
        body += "This line stands for the rest of a typical notification mail body.\r\n";
    }
    return tovrin::testing::plainTextMessage("Sign-in code " + std::to_string(index), body);
}

Mailbox prepareMailbox(int user, bool tls) {
    const std::string n = std::to_string(user);
    Mailbox mailbox;
    mailbox.account.host = server().at("DOVECOT_HOST");
    mailbox.account.port = std::stoll(server().at(tls ? "DOVECOT_TLS_PORT" : "DOVECOT_PORT"));
    mailbox.account.useTLS = tls;
    mailbox.account.username = server().at("DOVECOT_USER_" + n);
    mailbox.account.password = server().at("DOVECOT_PASSWORD_" + n);
    const std::string maildir = server().at("DOVECOT_MAILDIR_" + n);
    tovrin::testing::emptyMaildir(maildir);
    // The highest UID so far, so each run fetches exactly the new messages.
    mailbox.lastUid = ImapClient::fetchNewMessages(mailbox.account, 0, 1, 0).highestUid;
    // Delivered only after the UID is noted: any sooner, these messages could count as old, and
    // fetchAll would come up short and throw.
    for (int i = 0; i < messagesPerAccount; ++i) {
        tovrin::testing::deliverToMaildir(maildir, sampleMessage(i));
    }
    return mailbox;
}

void fetchAll(const Mailbox& mailbox) {
    const auto result =
        ImapClient::fetchNewMessages(mailbox.account, mailbox.lastUid, messagesPerAccount, 600);
    // A short fetch would pass for a fast one, so it throws instead of being timed.
    if (result.messages.size() != messagesPerAccount) {
        throw std::runtime_error("the benchmark's messages were not all fetched");
    }
    benchmark::DoNotOptimize(result.messages.data());
}

void BM_FetchTenMessagesFromOneAccount(benchmark::State& state) {
    const bool tls = state.range(0) != 0;
    const Mailbox mailbox = prepareMailbox(tls ? 2 : 1, tls);
    for (auto _ : state) {
        fetchAll(mailbox);
    }
    state.SetLabel(tls ? "TLS" : "plain TCP");
    state.SetItemsProcessed(state.iterations() * messagesPerAccount);
}
BENCHMARK(BM_FetchTenMessagesFromOneAccount)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FetchTenAccountsInParallel(benchmark::State& state) {
    const bool tls = state.range(0) != 0;
    std::vector<Mailbox> mailboxes;
    for (int i = 0; i < parallelAccounts; ++i) {
        // Plain runs take users 3 to 12 and TLS runs 13 to 22, clear of users 1 and 2 above, so no
        // case empties a mailbox that another has filled.
        mailboxes.push_back(prepareMailbox((tls ? 13 : 3) + i, tls));
    }
    for (auto _ : state) {
        std::vector<std::future<void>> runs;
        for (const Mailbox& mailbox : mailboxes) {
            // launch::async forces a thread per account; the default policy may put the work off
            // until get(), one account after another. The captured reference stays valid because
            // mailboxes no longer grows.
            runs.push_back(std::async(std::launch::async, [&mailbox] { fetchAll(mailbox); }));
        }
        for (auto& run : runs) {
            // Waits for the account to finish and rethrows here what fetchAll threw in its thread.
            run.get();
        }
    }
    state.SetLabel(tls ? "TLS" : "plain TCP");
    state.SetItemsProcessed(state.iterations() * parallelAccounts * messagesPerAccount);
}
// Wall-clock time, because the main thread mostly waits: its CPU time would leave out the fetching
// threads.
BENCHMARK(BM_FetchTenAccountsInParallel)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // TLS runs trust the test server's own CA.
    ::setenv("SSL_CERT_FILE", server().at("DOVECOT_CA_FILE").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
