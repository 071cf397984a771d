// Prepares the vault the application scripts run the program on:
//   tovrin-bench-vault DIR [ITEMS] [IMAP_HOST IMAP_PORT USER PASSWORD]
// English, the hot key on, ITEMS TOTP items (default 20), and, when given,
// one mail account on a plain-text IMAP port polled every minute.
#include "core/base/SecureRandom.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/vault/VaultRepository.hpp"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3 && argc != 7) {
        std::fputs("usage: tovrin-bench-vault DIR [ITEMS] [IMAP_HOST IMAP_PORT USER PASSWORD]\n",
                   stderr);
        return 2;
    }
    try {
        using namespace tovrin;
        const int items = argc >= 3 ? std::stoi(argv[2]) : 20;
        VaultRepository(std::filesystem::path(argv[1])).mutate([&](VaultData& vault) {
            vault.settings.language = AppLanguage::en;
            vault.settings.globalHotkeyEnabled = true;
            vault.settings.mailPollIntervalMinutes = 1;
            const Date now = systemNow();
            for (int index = 0; index < items; ++index) {
                vault.totps.emplace_back(
                    "totp-" + std::to_string(index), "Issuer " + std::to_string(index),
                    "user@example.com", TotpEngine::encodeBase32(secureRandomBytes(20)), 6, 30,
                    TotpAlgorithm::sha1, false, std::vector<std::string>{}, now, now);
            }
            if (argc == 7) {
                vault.imapAccounts.push_back(ImapAccount::make({.id = "account-1",
                                                                .label = "Soak",
                                                                .host = argv[3],
                                                                .port = std::stoi(argv[4]),
                                                                .useTLS = false,
                                                                .username = argv[5],
                                                                .password = argv[6],
                                                                .enabled = true}));
            }
        });
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vault: %s\n", error.what());
        return 1;
    }
}
