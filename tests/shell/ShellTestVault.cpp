// Prepares and checks the vault that the end-to-end test runs the program on:
//   ShellTestVault write DIR   a vault with the hot key on, in English
//   ShellTestVault check DIR   exits 0 when the vault opens with those settings
#include "core/vault/VaultRepository.hpp"

#include <cstdio>
#include <exception>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: ShellTestVault write|check DIR\n", stderr);
        return 2;
    }
    const std::string_view command = argv[1];
    try {
        tovrin::VaultRepository repository{std::filesystem::path(argv[2])};
        tovrin::VaultData vault = repository.load();
        if (command == "write") {
            vault.settings.globalHotkeyEnabled = true;
            vault.settings.language = tovrin::AppLanguage::en;
            repository.save(vault);
            return 0;
        }
        const bool intact = vault.settings.globalHotkeyEnabled &&
                            vault.settings.language == tovrin::AppLanguage::en;
        return intact ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vault: %s\n", error.what());
        return 1;
    }
}
