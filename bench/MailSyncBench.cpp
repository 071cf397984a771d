#include "BesideFloor.hpp"
#include "ScratchDirectory.hpp"
#include "core/mail/MailSyncService.hpp"
#include "core/model/VaultData.hpp"
#include "core/vault/VaultRepository.hpp"
#include "support/Maildir.hpp"
#include "support/ServerEnvironment.hpp"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A mail sync of ten accounts beside one, against the local Dovecot that
// scripts/bench.sh starts with its processes kept ready; every account has
// ten new messages. The accounts are fetched in parallel, so ten should cost
// at most twice one. A bare client (blocking sockets, a thread per account,
// the same commands, nothing parsed or stored) shows beside it the ratio that
// the server itself allows on this machine.
namespace {

using namespace tovrin;

std::string message(int number) {
    return testing::plainTextMessage("Your verification code",
                                     "Your verification code is " +
                                         std::to_string(100000 + number) +
                                         ". It expires in 10 minutes.",
                                     "Service <no-reply@service.example>");
}

// Dovecot's index and UID list go too: its transaction log grows with every
// round (up to a megabyte before it rotates), and reading it back would slow
// each later sync a little more.
void fillMaildir(const std::string& maildir) {
    testing::emptyMaildir(maildir);
    for (const auto& entry : std::filesystem::directory_iterator(maildir)) {
        if (entry.is_regular_file() && entry.path().filename().string().starts_with("dovecot")) {
            std::filesystem::remove(entry.path());
        }
    }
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

// One IMAP session as the sync makes it, on a blocking socket: log in,
// examine, search, the dates, each message, log out. Replies are read up to
// their tagged line and not looked at.
class BareSession {
public:
    explicit BareSession(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        if (fd_ < 0 ||
            ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot connect to Dovecot");
        }
        readUntil("\r\n");
    }
    ~BareSession() { ::close(fd_); }
    BareSession(const BareSession&) = delete;
    BareSession& operator=(const BareSession&) = delete;

    void command(const std::string& text) {
        const std::string tag = "A" + std::to_string(++tags_);
        const std::string line = tag + " " + text + "\r\n";
        if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            throw std::runtime_error("cannot write to Dovecot");
        }
        readUntil("\r\n" + tag + " ");
    }

private:
    void readUntil(const std::string& end) {
        // The previous reply ended with a line break.
        std::string received = "\r\n";
        while (received.find(end) == std::string::npos) {
            char chunk[65536];
            const ssize_t count = ::read(fd_, chunk, sizeof chunk);
            if (count <= 0) {
                throw std::runtime_error("Dovecot closed the connection");
            }
            received.append(chunk, static_cast<std::size_t>(count));
        }
    }

    int fd_;
    int tags_ = 0;
};

// The mailbox is fresh (fillMaildir), so its ten messages are UIDs 1 ... 10.
void bareFetch(const std::map<std::string, std::string>& environment, int user) {
    const std::string n = std::to_string(user);
    BareSession session(std::stoi(environment.at("DOVECOT_PORT")));
    session.command("LOGIN \"" + environment.at("DOVECOT_USER_" + n) + "\" \"" +
                    environment.at("DOVECOT_PASSWORD_" + n) + "\"");
    session.command("EXAMINE INBOX");
    session.command("UID SEARCH SINCE 1-Jan-2000");
    session.command("UID FETCH 1:10 (UID INTERNALDATE)");
    for (int uid = 1; uid <= 10; ++uid) {
        session.command("UID FETCH " + std::to_string(uid) + " (UID BODY.PEEK[])");
    }
    session.command("LOGOUT");
}

// Users first ... first + count - 1 at once, a thread each; whether every
// session got to its end.
bool bareFetchAll(const std::map<std::string, std::string>& environment, int first, int count) {
    std::atomic<bool> complete = true;
    std::vector<std::thread> threads;
    for (int user = first; user < first + count; ++user) {
        threads.emplace_back([&environment, &complete, user] {
            try {
                bareFetch(environment, user);
            } catch (const std::exception&) {
                complete = false;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return complete;
}

std::optional<std::map<std::string, std::string>> dovecot(benchmark::State& state) {
    try {
        return testing::serverEnvironment("dovecot");
    } catch (const std::exception&) {
        state.SkipWithError("no Dovecot: run through scripts/bench.sh");
        return std::nullopt;
    }
}

void BM_MailSyncTenBesideOne(benchmark::State& state) {
    const auto found = dovecot(state);
    if (!found) {
        return;
    }
    const std::map<std::string, std::string>& environment = *found;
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

// The server's own share. User 1's password holds a quote, which the bare
// client does not escape: it takes users 2 ... 12.
void BM_BareImapTenBesideOne(benchmark::State& state) {
    const auto found = dovecot(state);
    if (!found) {
        return;
    }
    const std::map<std::string, std::string>& environment = *found;
    bool complete = true;
    bench::besideFloor(
        state, 0, [&] { complete = bareFetchAll(environment, 2, 10) && complete; },
        [&] { complete = bareFetchAll(environment, 12, 1) && complete; },
        [&] {
            for (int user = 2; user <= 12; ++user) {
                fillMaildir(environment.at("DOVECOT_MAILDIR_" + std::to_string(user)));
            }
        });
    if (!complete) {
        state.SkipWithError("a bare session failed");
    }
}
BENCHMARK(BM_BareImapTenBesideOne)->MinTime(3.0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
