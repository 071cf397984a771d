#include "BesideFloor.hpp"
#include "ScratchDirectory.hpp"
#include "core/mail/MailSyncService.hpp"
#include "core/model/VaultData.hpp"
#include "core/vault/VaultRepository.hpp"
#include "support/Maildir.hpp"
#include "support/ServerEnvironment.hpp"

#include <benchmark/benchmark.h>
#include <map>

// A mail sync of ten accounts beside one, against the local Dovecot that
// scripts/bench.sh starts with its processes kept ready; every account has
// ten new messages. The accounts are fetched in parallel, so ten should cost
// at most twice one.
namespace {

using namespace tovrin;

std::string message(int number) {
    return testing::plainTextMessage("Your verification code",
                                     "Your verification code is " +
                                         std::to_string(100000 + number) +
                                         ". It expires in 10 minutes.",
                                     "Service <no-reply@service.example>");
}

void fillMaildir(const std::string& maildir) {
    testing::emptyMaildir(maildir);
    for (int i = 0; i < 10; ++i) {
        testing::deliverToMaildir(maildir, message(i));
    }
}

// A repository whose accounts are Dovecot's users first ... first + count - 1.
class SyncedVault {
public:
    SyncedVault(const std::map<std::string, std::string>& environment, int first, int count)
        : environment_(environment), first_(first), count_(count), repository_(directory_.path()) {}

    // Empties the vault's records and puts ten new messages in every mailbox.
    void reset() {
        repository_.mutate([&](VaultData& vault) {
            vault.emails.clear();
            vault.imapAccounts.clear();
            vault.aiConfig.enabled = false;
            for (int i = first_; i < first_ + count_; ++i) {
                const std::string n = std::to_string(i);
                vault.imapAccounts.push_back(
                    ImapAccount::make({.id = "bench-" + n,
                                       .host = environment_.at("DOVECOT_HOST"),
                                       .port = std::stoi(environment_.at("DOVECOT_PORT")),
                                       .useTLS = false,
                                       .username = environment_.at("DOVECOT_USER_" + n),
                                       .password = environment_.at("DOVECOT_PASSWORD_" + n)}));
                fillMaildir(environment_.at("DOVECOT_MAILDIR_" + n));
            }
        });
    }

    // Whether the sync fetched every message without an error.
    bool sync() {
        const MailSyncReport report = MailSyncService::sync(repository_, 10, false, false, 600);
        return report.fetchedCount == 10 * count_ && report.accountErrors.empty();
    }

private:
    const std::map<std::string, std::string>& environment_;
    int first_;
    int count_;
    const bench::ScratchDirectory directory_;
    VaultRepository repository_;
};

void BM_MailSyncTenBesideOne(benchmark::State& state) {
    std::map<std::string, std::string> environment;
    try {
        environment = testing::serverEnvironment("dovecot");
    } catch (const std::exception&) {
        state.SkipWithError("no Dovecot: run through scripts/bench.sh");
        return;
    }
    SyncedVault ten(environment, 1, 10);
    SyncedVault one(environment, 11, 1);
    bool complete = true;
    bench::besideFloor(
        state, 2.0, [&] { complete = ten.sync() && complete; },
        [&] { complete = one.sync() && complete; },
        [&] {
            ten.reset();
            one.reset();
        });
    if (!complete) {
        state.SkipWithError("a sync did not fetch every message");
    }
}
BENCHMARK(BM_MailSyncTenBesideOne)->MinTime(3.0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
