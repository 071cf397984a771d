/*
 * Seals a vault under a passphrase into a backup file, imports that file in one of two modes, and
 * compares the result with what was stored before. Most tests use two repositories: writeBackup
 * seals a document through a short-lived one, and the fixture's own imports it. The last argument
 * of importBackup picks the mode, false to overwrite the vault and true to merge into it.
 * exportBackup takes no document, so one has to be saved before it can be exported. Both
 * repositories run on the same manual clock, which lets the tests compare stamps exactly.
 */
#include "core/vault/VaultCrypto.hpp"
#include "core/vault/VaultRepository.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::fileContents;
using testing::ManualClock;
using testing::modeOf;
using testing::sampleSecret;
using testing::sampleTotp;
using testing::TemporaryDirectory;
using testing::writeFile;

const std::string passphrase = "backup passphrase";

// Fields not set here keep their defaults, so two accounts built by this differ only in id, host
// and username.
ImapAccount account(const std::string& id, const std::string& host, const std::string& username) {
    ImapAccount account;
    account.id = id;
    account.host = host;
    account.username = username;
    return account;
}

// The API key is what makes this count as configured: in the AI merge test below, a configuration
// with only a model is treated as unconfigured.
AIConfig configuredAi(const std::string& model) {
    AIConfig config;
    config.apiKey = "sk-test";
    config.model = model;
    return config;
}

class VaultBackupTest : public ::testing::Test {
protected:
    // Order matters: repository and backupFile are initialised from the members above them, and
    // destruction in reverse keeps the directory until the repository is gone.
    TemporaryDirectory temporary;
    ManualClock time;
    VaultRepository repository{temporary.path() / "data", time.clock()};
    fs::path backupFile = temporary.path() / "backup.tovrin";

    // Writes `document` as a backup through a repository of its own.
    void writeBackup(VaultData document) {
        // A separate directory leaves the vault under test untouched, and means the backup is
        // opened by a repository that did not write it.
        TemporaryDirectory other;
        VaultRepository source(other.path(), time.clock());
        source.save(std::move(document));
        source.exportBackup(backupFile, passphrase);
    }
};

TEST_F(VaultBackupTest, ExportIsCompleteAndReplacingImportRestoresIt) {
    VaultData document;
    document.totps = {sampleTotp("t1", "GitHub", "JBFHX9CSUMMI2IFV")};
    document.secrets = {sampleSecret("s1", "Mail")};
    document.imapAccounts = {account("a1", "imap.example.com", "alice")};
    document.aiConfig = configuredAi("local-model");
    document.auditLog = {
        AuditEvent{"e1", dateFromSeconds(1'700'000'000), "agent", "Mail", "get", "allowed", ""}};
    document.deletedIds = {{"gone", dateFromSeconds(1'600'000'000)}};
    repository.save(document);
    // The baseline is what the repository reads back, not document, so anything a save changes is
    // already in it.
    const VaultData saved = repository.load();

    repository.exportBackup(backupFile, passphrase);
    EXPECT_EQ(modeOf(backupFile), 0600u);
    const std::string sealed = *fileContents(backupFile);
    // Opened without the repository, so the file's content is checked independently of
    // importBackup: the passphrase alone must yield the whole document as JSON.
    const auto plaintext = VaultCrypto::openWithPassphrase(
        std::span(reinterpret_cast<const std::uint8_t*>(sealed.data()), sealed.size()), passphrase);
    EXPECT_EQ(json::decodeDocument<VaultData>(std::string_view(
                  reinterpret_cast<const char*>(plaintext.data()), plaintext.size())),
              saved);

    // Replacing: the backup as it is, over whatever the vault held, stamped now.
    repository.save(VaultData{});
    // Moves the clock so that the import's stamp differs from any taken earlier.
    time.advance(30);
    // The returned document still carries the backup's own updatedAt; only the stored one has the
    // new time. A merge, by contrast, returns the document already stamped.
    EXPECT_EQ(repository.importBackup(backupFile, passphrase, false), saved);
    VaultData expected = saved;
    expected.updatedAt = *time.now;
    EXPECT_EQ(repository.load(), expected);
}

TEST_F(VaultBackupTest, ReplacingImportOverwritesAVaultThatCannotBeOpened) {
    writeBackup(VaultData{});
    // A save creates the repository's files first, so the next line damages the vault file alone.
    // A replacing import must not depend on reading it.
    repository.save(VaultData{});
    writeFile(repository.vaultURL(), "TVL1 damaged beyond repair, but long enough");
    EXPECT_NO_THROW(repository.importBackup(backupFile, passphrase, false));
    EXPECT_NO_THROW(repository.load());
}

TEST_F(VaultBackupTest, BadBackupsLeaveTheVaultAlone) {
    repository.save(VaultData{});
    writeBackup(VaultData{});
    const auto vaultBefore = fileContents(repository.vaultURL());
    // The repository's own vault file is sealed too, but not as a passphrase envelope, so it is
    // refused as invalidEnvelope rather than decryptionFailed.
    const fs::path localEnvelope = repository.vaultURL();

    struct Case {
        const char* name;
        fs::path source;
        std::string passphrase;
        VaultCryptoError::Code expected;
    };
    // The wrong passphrase differs from the right one only in its capital B.
    const Case cases[] = {
        {"wrong passphrase", backupFile, "Backup passphrase",
         VaultCryptoError::Code::decryptionFailed},
        {"not a backup", localEnvelope, passphrase, VaultCryptoError::Code::invalidEnvelope},
    };
    for (const Case& c : cases) {
        for (bool merge : {false, true}) {
            try {
                repository.importBackup(c.source, c.passphrase, merge);
                ADD_FAILURE() << c.name << " imported";
            } catch (const VaultCryptoError& error) {
                EXPECT_EQ(error.code(), c.expected) << c.name;
            }
            // Checked after the catch, so the vault is compared even when an import wrongly
            // succeeds.
            EXPECT_EQ(fileContents(repository.vaultURL()), vaultBefore) << c.name;
        }
    }
    EXPECT_THROW(repository.importBackup(temporary.path() / "missing", passphrase, true),
                 CoreError);
}

TEST_F(VaultBackupTest, MergeAddsOnlyWhatTheVaultLacks) {
    VaultData current;
    current.totps = {sampleTotp("t1", "GitHub", "JBFHX9CSUMMI2IFV")};
    current.secrets = {sampleSecret("s1", "Mail")};
    current.imapAccounts = {account("a1", "imap.example.com", "alice")};
    current.deletedIds = {{"t3", dateFromSeconds(1'600'000'000)},
                          {"other", dateFromSeconds(1'600'000'000)}};
    current.settings.maxStoredEmails = 7;
    repository.save(current);

    VaultData backup;
    backup.totps = {
        sampleTotp("t2", "GitHub (other issuer)", "JBFHX9CSUMMI2IFV"), // same secret: skipped
        sampleTotp("t3", "GitHub", "jbakq3syrdoz7pza"),                // differs in case: added
        sampleTotp("t4", "First", "GEZDGNBVGY3TQOJQ"),                 // added
        sampleTotp("t5", "Second", "GEZDGNBVGY3TQOJQ"),                // same secret as t4: skipped
    };
    backup.totps[1].secret = "jbakq3syrdoz7pza"; // stored as written, not reduced
    // Names match regardless of case: s2 "MAIL" is taken for s1 "Mail" and skipped, while s3 is
    // added.
    backup.secrets = {sampleSecret("s2", "MAIL"), sampleSecret("s3", "Bank")};
    // Host and username together identify an account, ignoring case: a2 equals a1 and is skipped,
    // while a3 shares only the host and is added.
    backup.imapAccounts = {account("a2", "IMAP.Example.com", "Alice"),
                           account("a3", "imap.example.com", "bob")};
    backup.aiConfig = configuredAi("from-backup");
    backup.settings.maxStoredEmails = 99;
    backup.auditLog = {AuditEvent{"e", dateFromSeconds(1), "a", "b", "c", "d", ""}};
    writeBackup(backup);

    time.advance(40);
    const VaultData merged = repository.importBackup(backupFile, passphrase, true);
    auto ids = [](const auto& items) {
        std::vector<std::string> out;
        for (const auto& item : items) {
            out.push_back(item.id);
        }
        return out;
    };
    // Current items come first, then the added ones in the backup's order.
    EXPECT_EQ(ids(merged.totps), (std::vector<std::string>{"t1", "t3", "t4"}));
    EXPECT_EQ(merged.totps[1], backup.totps[1]); // unchanged, dates and all
    EXPECT_EQ(ids(merged.secrets), (std::vector<std::string>{"s1", "s3"}));
    EXPECT_EQ(ids(merged.imapAccounts), (std::vector<std::string>{"a1", "a3"}));
    // The current AI configuration was not configured, the backup's is.
    EXPECT_EQ(merged.aiConfig, backup.aiConfig);
    EXPECT_EQ(merged.settings.maxStoredEmails, 7);
    EXPECT_TRUE(merged.auditLog.empty());
    // t3 is back, so its deletion record goes; the others stay.
    EXPECT_EQ(merged.deletedIds,
              (std::map<std::string, Date>{{"other", dateFromSeconds(1'600'000'000)}}));
    EXPECT_EQ(merged.updatedAt, *time.now);
    EXPECT_EQ(repository.load(), merged);
}

TEST_F(VaultBackupTest, MergeKeepsTheCurrentAiConfiguration) {
    struct Case {
        const char* name;
        AIConfig current;
        AIConfig backup;
        AIConfig expected;
    };
    AIConfig unconfigured;
    // The model marks this configuration, so the second case would show it if the merge took it
    // over.
    unconfigured.model = "unconfigured";
    const Case cases[] = {
        {"configured stays", configuredAi("mine"), configuredAi("theirs"), configuredAi("mine")},
        {"both unconfigured", AIConfig{}, unconfigured, AIConfig{}},
    };
    for (const Case& c : cases) {
        VaultData current;
        current.aiConfig = c.current;
        repository.save(current);
        VaultData backup;
        backup.aiConfig = c.backup;
        writeBackup(backup);
        EXPECT_EQ(repository.importBackup(backupFile, passphrase, true).aiConfig, c.expected)
            << c.name;
    }
}

// Here every item matches itself, so the merge must skip all three kinds.
TEST_F(VaultBackupTest, MergingItsOwnBackupAddsNothing) {
    VaultData document;
    document.totps = {sampleTotp("t1", "GitHub", "JBFHX9CSUMMI2IFV")};
    document.secrets = {sampleSecret("s1", "Mail")};
    document.imapAccounts = {account("a1", "imap.example.com", "alice")};
    repository.save(document);
    const VaultData before = repository.load();
    repository.exportBackup(backupFile, passphrase);
    time.advance(1);
    VaultData merged = repository.importBackup(backupFile, passphrase, true);
    // A merge stamps its result, so the stamp is levelled before the rest is compared.
    merged.updatedAt = before.updatedAt;
    EXPECT_EQ(merged, before);
}

} // namespace
} // namespace tovrin
