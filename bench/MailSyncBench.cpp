#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "core/mail/MailSyncService.hpp"
#include "core/model/VaultData.hpp"
#include "core/vault/VaultRepository.hpp"

// One mail sync against the local Dovecot that scripts/bench.sh starts: one
// account, then ten accounts, each with ten new messages. The accounts are
// fetched in parallel, so ten should cost far less than ten times one.
namespace {

using namespace tovrin;

std::map<std::string, std::string> dovecotEnvironment() {
    const char* directory = std::getenv("TOVRIN_SERVERS_DIR");
    std::ifstream file(std::string(directory ? directory : TOVRIN_SERVERS_DIR) + "/dovecot.env");
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(file, line);) {
        if (const auto equals = line.find('='); equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

std::string message(int number) {
    return "From: Service <no-reply@service.example>\r\n"
           "To: user@example.com\r\n"
           "Subject: Your verification code\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n\r\n"
           "Your verification code is " +
           std::to_string(100000 + number) + ". It expires in 10 minutes.\r\n";
}

// Ten messages in the user's Maildir, written the way a delivery agent does
// (tmp/, then a rename into new/), owned by the Maildir's owner.
void fillMaildir(const std::string& maildir) {
    struct stat owner{};
    ::stat(maildir.c_str(), &owner);
    for (const char* folder : {"/new", "/cur"}) {
        for (const auto& entry : std::filesystem::directory_iterator(maildir + folder)) {
            std::filesystem::remove(entry.path());
        }
    }
    static int sequence = 0;
    for (int i = 0; i < 10; ++i) {
        const std::string name = "bench." + std::to_string(++sequence) + ".localhost";
        const std::string temporary = maildir + "/tmp/" + name;
        std::ofstream(temporary, std::ios::binary) << message(i);
        if (::chown(temporary.c_str(), owner.st_uid, owner.st_gid) != 0) {
            // Not root: the files are ours already.
        }
        std::filesystem::rename(temporary, maildir + "/new/" + name);
    }
}

void BM_MailSync(benchmark::State& state) {
    const auto environment = dovecotEnvironment();
    if (environment.empty()) {
        state.SkipWithError("no Dovecot: run through scripts/bench.sh");
        return;
    }
    const int accounts = static_cast<int>(state.range(0));
    const auto directory = std::filesystem::temp_directory_path() / "tovrin-bench-mailsync";
    std::filesystem::remove_all(directory);
    VaultRepository repository(directory);

    for (auto _ : state) {
        state.PauseTiming();
        repository.mutate([&](VaultData& vault) {
            vault.emails.clear();
            vault.imapAccounts.clear();
            vault.aiConfig.enabled = false;
            for (int i = 1; i <= accounts; ++i) {
                const std::string n = std::to_string(i);
                vault.imapAccounts.push_back(ImapAccount::make(
                    {.id = "bench-" + n,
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
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_MailSync)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
