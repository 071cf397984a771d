/*
 * Checks what the store's copy actions put on the clipboard and what else they set off: the copied
 * mark, the toast, the countdown and the use of a mail record. A table runs each action on a store
 * of its own, loaded from one common vault. Two further tests cover requests that have nothing to
 * copy and a quit in the middle of a countdown. Clipboard and time come from the harness, so
 * nothing here depends on the desktop or on real waiting.
 */
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::StoreHarness;

// An English vault with one item of each kind the panel copies from.
VaultData copyVault(const Date now) {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    vault.settings.clipboardClearSeconds = 30;
    vault.totps = {TotpItem("t1", "GitHub", "", "JBSWY3DPEHPK3PXP", 6, 30, TotpAlgorithm::sha1,
                            false, {}, {}, {})};
    // The order matters: the table below reads secrets[0] as the login with the prompt policy and
    // secrets[1] as the denied one.
    vault.secrets = {SecretItem("login", CredentialKind::login, "Mail", "mail.example", "alice",
                                "hunter2", "JBSWY3DPEHPK3PXP", AiAccessPolicy::prompt, "", {},
                                false, {}, {}),
                     SecretItem("kv", CredentialKind::kv, "Token", "", "", "sk-123", "",
                                AiAccessPolicy::deny, "", {}, false, {}, {})};
    // Received at the harness's own time, so the record is neither old nor in the future for the
    // store.
    vault.emails = {EmailOtpRecord::make({.id = "work:1",
                                          .senderDomain = "shop.example",
                                          .receivedAt = now,
                                          .regexOtpCode = "551177",
                                          .regexMagicLink = "https://shop.example/login?t=1"})};
    return vault;
}

// Each copy action of the store: the text it takes from the vault, the
// control it marks copied, its toast, whether it is sensitive and whether
// it uses up a mail record.
TEST(AppStoreClipboardTest, eachCopyActionCopiesWhatItsRowShows) {
    // The expected text is a function because TOTP codes and commands are known only once the
    // store runs. An empty copied means that no control is marked, as with the mail link. The
    // sensitive flag stands for two effects that must go together: the concealed mark on the
    // clipboard and a running countdown.
    struct Case {
        const char* name;
        std::function<bool(AppStore&)> copy;
        std::function<std::string(AppStore&)> expectedText;
        std::optional<CopyTarget> copied;
        std::optional<std::string> toast;
        bool sensitive;
        bool marksMailUsed;
    };
    using Kind = CopyTargetKind;
    // In these rows a toast goes with exactly the copies that are not sensitive, such as usernames
    // and AI commands. Codes, passwords and the mail link show none and start the countdown
    // instead. A denied secret still lets its command be copied, but its toast says so.
    const Case cases[] = {
        {"totpCode", [](AppStore& s) { return s.copyTotpCode("t1"); },
         [](AppStore& s) { return s.ticker().totpCodes().at("t1").code; },
         CopyTarget{Kind::totpCode, "t1"}, std::nullopt, true, false},
        {"totpAiCommand", [](AppStore& s) { return s.copyTotpAiCommand("t1"); },
         [](AppStore& s) { return s.vault().totps[0].cliCommand(); },
         CopyTarget{Kind::totpAiCommand, "t1"}, "Copied AI Command", false, false},
        {"loginPassword", [](AppStore& s) { return s.copySecret("login", SecretField::value); },
         [](AppStore&) { return std::string("hunter2"); }, CopyTarget{Kind::secretValue, "login"},
         std::nullopt, true, false},
        {"loginUsername", [](AppStore& s) { return s.copySecret("login", SecretField::username); },
         [](AppStore&) { return std::string("alice"); }, CopyTarget{Kind::secretUsername, "login"},
         "Copied Username", false, false},
        {"loginTotp", [](AppStore& s) { return s.copySecret("login", SecretField::totpCode); },
         [](AppStore& s) { return s.ticker().secretTotpCodes().at("login").code; },
         CopyTarget{Kind::secretTotpCode, "login"}, std::nullopt, true, false},
        {"deniedSecretAiCommand", [](AppStore& s) { return s.copySecretAiCommand("kv"); },
         [](AppStore& s) { return s.vault().secrets[1].cliCommand(); },
         CopyTarget{Kind::secretAiCommand, "kv"}, "Copied · AI Denied", false, false},
        {"promptSecretAiCommand", [](AppStore& s) { return s.copySecretAiCommand("login"); },
         [](AppStore& s) { return s.vault().secrets[0].cliCommand(); },
         CopyTarget{Kind::secretAiCommand, "login"}, "Copied AI Command", false, false},
        {"mailCode", [](AppStore& s) { return s.copyEmailCode("work:1"); },
         [](AppStore&) { return std::string("551177"); }, CopyTarget{Kind::emailCode, "work:1"},
         std::nullopt, true, true},
        {"mailLink", [](AppStore& s) { return s.copyEmailLink("work:1"); },
         [](AppStore&) { return std::string("https://shop.example/login?t=1"); }, std::nullopt,
         std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, so that a toast, a copied mark or a used mail left by one
        // action cannot make the next row pass.
        StoreHarness harness;
        harness.storage->writeAsOtherProcess(copyVault(harness.time->now()));
        AppStore& store = harness.start();

        EXPECT_TRUE(c.copy(store));
        // Fake time stands still between the copy and this lookup, so a TOTP code cannot roll over
        // in between.
        EXPECT_EQ(harness.clipboard->text(), c.expectedText(store));
        EXPECT_EQ(store.clipboard().copiedTarget(), c.copied);
        EXPECT_EQ(store.toastMessage(), c.toast);
        EXPECT_EQ(harness.clipboard->dataOf(concealedClipboardType).has_value(), c.sensitive);
        EXPECT_EQ(store.clipboard().isCountdownRunning(), c.sensitive);
        EXPECT_EQ(store.vault().emails.at(0).usedAt.has_value(), c.marksMailUsed);
    }
}

TEST(AppStoreClipboardTest, aCopyOfWhatIsNotThereCopiesNothing) {
    StoreHarness harness;
    VaultData vault = copyVault(harness.time->now());
    // The digit 1 is not in the Base32 alphabet, so this secret cannot be decoded.
    vault.totps.push_back(
        TotpItem("broken", "Broken", "", "1", 6, 30, TotpAlgorithm::sha1, false, {}, {}, {}));
    vault.secrets[1].totpSecret.clear();
    // This record has neither a code nor a link and lands at index 1, behind the complete one.
    vault.emails.push_back(EmailOtpRecord::make(
        {.id = "work:2", .senderDomain = "shop.example", .receivedAt = harness.time->now()}));
    harness.storage->writeAsOtherProcess(vault);
    AppStore& store = harness.start();

    EXPECT_FALSE(store.copyTotpCode("gone"));
    EXPECT_FALSE(store.copyTotpCode("broken")) << "no code can be computed";
    EXPECT_FALSE(store.copyTotpAiCommand("gone"));
    EXPECT_FALSE(store.copySecret("gone", SecretField::value));
    // The id is known here; what is missing is a TOTP secret to compute a code from.
    EXPECT_FALSE(store.copySecret("kv", SecretField::totpCode));
    EXPECT_FALSE(store.copySecretAiCommand("gone"));
    EXPECT_FALSE(store.copyEmailCode("work:2"));
    EXPECT_FALSE(store.copyEmailLink("work:2"));
    // Looked at once after all the refusals: had any of them written text or marked a control, it
    // would show here.
    EXPECT_FALSE(harness.clipboard->text());
    EXPECT_FALSE(store.clipboard().copiedTarget());
    // A mail whose copy failed must not count as used.
    EXPECT_FALSE(store.vault().emails.at(1).usedAt);
}

TEST(AppStoreClipboardTest, quittingClearsAPendingCopyThatIsStillOurs) {
    StoreHarness harness;
    harness.storage->writeAsOtherProcess(copyVault(harness.time->now()));
    AppStore& store = harness.start();
    store.copySecret("login", SecretField::value);
    // With a delay of 30 s, 27 s are still open at the quit, so quit() itself has to empty the
    // clipboard, not the countdown.
    harness.advance(3s);
    harness.clipboard->takeOverByManager();
    store.quit();
    EXPECT_TRUE(harness.clipboard->isEmpty());
    EXPECT_EQ(store.clipboard().banner().remaining(), 0);
}

} // namespace
} // namespace tovrin
