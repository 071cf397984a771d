#include "ScratchDirectory.hpp"
#include "core/mail/MailSyncService.hpp"
#include "core/model/VaultData.hpp"
#include "core/vault/VaultRepository.hpp"
#include "support/Maildir.hpp"
#include "support/ServerEnvironment.hpp"

#include <benchmark/benchmark.h>
#include <map>

// One mail sync against the local Dovecot that scripts/bench.sh starts: one
// account, then ten accounts, each with ten new messages. The accounts are
// fetched in parallel, so ten should cost far less than ten times one.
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

void BM_MailSync(benchmark::State& state) {
    std::map<std::string, std::string> environment;
    try {
        environment = testing::serverEnvironment("dovecot");
    } catch (const std::exception&) {
        state.SkipWithError("no Dovecot: run through scripts/bench.sh");
        return;
    }
    const int accounts = static_cast<int>(state.range(0));
    const bench::ScratchDirectory directory;
    VaultRepository repository(directory.path());

    for (auto _ : state) {
        state.PauseTiming();
        repository.mutate([&](VaultData& vault) {
            vault.emails.clear();
            vault.imapAccounts.clear();
            vault.aiConfig.enabled = false;
            for (int i = 1; i <= accounts; ++i) {
                const std::string n = std::to_string(i);
                vault.imapAccounts.push_back(
                    ImapAccount::make({.id = "bench-" + n,
                                       .host = environment.at("DOVECOT_HOST"),
                                       .port = std::stoi(environment.at("DOVECOT_PORT")),
                                       .useTLS = false,
                                       .username = environment.at("DOVECOT_USER_" + n),
                                       .password = environment.at("DOVECOT_PASSWORD_" + n)}));
                fillMaildir(environment.at("DOVECOT_MAILDIR_" + n));
            }
        });
        state.ResumeTiming();
        const MailSyncReport report = MailSyncService::sync(repository, 10, false, false, 600);
        if (report.fetchedCount != 10 * accounts || !report.accountErrors.empty()) {
            state.SkipWithError("the sync did not fetch every message");
            break;
        }
    }
    state.counters["accounts"] = accounts;
}
BENCHMARK(BM_MailSync)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
