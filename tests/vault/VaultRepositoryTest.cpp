/*
 * Runs VaultRepository against real files in a temporary directory and checks what load, save and
 * mutate leave on disk as well as what they return. The fixture gives each test its own directory,
 * a clock moved by hand and a repository built on both. The failure tests take the bytes of vault
 * and key with files(), run an operation that must fail and compare the bytes again. Expected
 * documents take updatedAt from the clock, because a save replaces the caller's date. The last
 * test works without the fixture and checks which directory the environment selects.
 */
#include "core/vault/VaultRepository.hpp"

#include "core/base/Base64.hpp"
#include "core/base/SecureRandom.hpp"
#include "core/vault/VaultCrypto.hpp"
#include "core/vault/VaultRepositoryError.hpp"
#include "support/RandomSourceOverride.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::fileContents;
using testing::ManualClock;
using testing::modeOf;
using testing::sampleSecret;
using testing::sampleTotp;
using testing::ScopedEnvironment;
using testing::TemporaryDirectory;
using testing::writeFile;

class VaultRepositoryTest : public ::testing::Test {
protected:
    // Members are initialised in order of declaration: directory needs temporary, and repository
    // needs directory and time, so this order has to stay.
    TemporaryDirectory temporary;
    // Neither level exists at first, so the first save has to create a parent as well.
    fs::path directory = temporary.path() / "nested" / "Tovrin";
    ManualClock time;
    VaultRepository repository{directory, time.clock()};

    // updatedAt is far from the clock's time, so a test can tell the date stamped by a save from
    // the one the caller passed in.
    VaultData sampleDocument() const {
        VaultData document;
        document.totps = {sampleTotp("t1", "GitHub", "JBSWY3DPEHPK3PXP")};
        document.secrets = {sampleSecret("s1", "Mail")};
        document.deletedIds = {{"gone", dateFromSeconds(1'600'000'000)}};
        document.updatedAt = dateFromSeconds(1'000);
        return document;
    }

    // Both files as bytes, to show that a failing operation changed nothing.
    std::pair<std::optional<std::string>, std::optional<std::string>> files() const {
        return {fileContents(repository.vaultURL()), fileContents(repository.keyURL())};
    }
};

template <typename Operation> std::optional<VaultCryptoError::Code> cryptoFailure(Operation&& op) {
    try {
        op();
    } catch (const VaultCryptoError& error) {
        return error.code();
    }
    return std::nullopt;
}

TEST_F(VaultRepositoryTest, FirstSaveCreatesTheVaultAndKeyPrivately) {
    // Without a vault, load answers with the default document dated by the clock. It must create
    // nothing on disk, not even the parent directory.
    const VaultData loaded = repository.load();
    EXPECT_EQ(loaded.version, 1);
    EXPECT_TRUE(loaded.totps.empty());
    EXPECT_EQ(loaded.updatedAt, *time.now);
    EXPECT_FALSE(fs::exists(repository.vaultURL()));
    EXPECT_FALSE(fs::exists(repository.keyURL()));
    EXPECT_FALSE(fs::exists(directory.parent_path()));
    EXPECT_FALSE(repository.vaultModificationDate());

    // Moves the clock on from the date the load saw, so the stamp checked below has to come from
    // the time of the save.
    time.advance(60);
    repository.save(sampleDocument());

    // Both directories made by the save are checked: a parent left open to others would not show
    // in the mode of the inner one.
    EXPECT_EQ(modeOf(directory), 0700u);
    EXPECT_EQ(modeOf(directory.parent_path()), 0700u);
    EXPECT_EQ(modeOf(repository.vaultURL()), 0600u);
    EXPECT_EQ(modeOf(repository.keyURL()), 0600u);
    const std::string keyText = *fileContents(repository.keyURL());
    // 32 bytes in Base64 take 11 groups of 4 characters, 44 in all; the last group holds 2 bytes
    // and so ends in one '='. Together the two checks also rule out a trailing newline.
    EXPECT_EQ(keyText.size(), 44u);
    EXPECT_EQ(keyText.back(), '=');
    const auto key = base64::decodeStrict(keyText);
    ASSERT_TRUE(key);

    // The file is the local envelope around the document's JSON, stamped with
    // the time of the save rather than the caller's date.
    const std::string envelope = *fileContents(repository.vaultURL());
    // Opens the file with VaultCrypto directly instead of through the repository, which shows that
    // the key text and the envelope on disk are in the plain formats and not just readable by the
    // code that wrote them.
    const auto plaintext = VaultCrypto::open(
        std::span(reinterpret_cast<const std::uint8_t*>(envelope.data()), envelope.size()), *key);
    VaultData expected = sampleDocument();
    expected.updatedAt = *time.now;
    EXPECT_EQ(json::decodeDocument<VaultData>(std::string_view(
                  reinterpret_cast<const char*>(plaintext.data()), plaintext.size())),
              expected);
    EXPECT_EQ(repository.load(), expected);
    EXPECT_TRUE(repository.vaultModificationDate());

    // Only the two files: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 2);
}

TEST_F(VaultRepositoryTest, MutateEditsUnderTheLockAndReturnsTheStampedDocument) {
    repository.save(sampleDocument());
    time.advance(5);
    // The step edits the stored document in place, and the return value already carries the new
    // updatedAt, so a caller need not load again to learn what was written.
    const VaultData written = repository.mutate([](VaultData& document) {
        document.totps.push_back(sampleTotp("t2", "GitLab", "GEZDGNBVGY3TQOJQ"));
    });
    EXPECT_EQ(written.updatedAt, *time.now);
    ASSERT_EQ(written.totps.size(), 2u);
    EXPECT_EQ(repository.load(), written);

    // Starting from nothing, a mutate starts from the default document.
    TemporaryDirectory other;
    // This directory exists but is empty, unlike the fixture's, which the first save has to
    // create.
    VaultRepository fresh(other.path(), time.clock());
    const VaultData created = fresh.mutate(
        [](VaultData& document) { document.secrets.push_back(sampleSecret("s", "X")); });
    EXPECT_EQ(created.secrets.size(), 1u);
    EXPECT_EQ(fresh.load(), created);
}

TEST_F(VaultRepositoryTest, ASaveSealsOnlyWhatReadsBackAsTheVault) {
    // Puts a vault and a key on disk, so that a refused save below has something to leave
    // unchanged.
    repository.save(sampleDocument());
    using std::chrono::microseconds;
    // Each edit is made `within` past the second; the file keeps the second.
    struct Case {
        std::string name;
        // Takes the part of a second as an argument so that one edit can build both documents: the
        // input with 999,999 microseconds and the expected one with 0.
        std::function<void(VaultData&, microseconds within)> edit;
        bool saved;
    };
    // A date past year 9999 is written with five digits, which no reader
    // takes: each kind of record that holds one must be looked at.
    const Date unreadable = lastWritableDate + std::chrono::days(1);
    // A mail whose dates are all readable, so the one date a case replaces is what makes the save
    // fail. aiExtraction is filled because the extraction case writes through it.
    const auto kept = [&] {
        EmailOtpRecord mail{.id = "a:1", .receivedAt = dateFromSeconds(1'700'000'000)};
        mail.aiExtraction = AIEmailExtraction{.extractedAt = dateFromSeconds(1'700'000'000)};
        return mail;
    };
    const Case cases[] = {
        // Dates are stored to the second: what is lost there is the format's.
        {"dates within a second",
         [](VaultData& document, microseconds within) {
             document.totps[0].updatedAt += within;
             document.deletedIds["gone"] += within;
         },
         true},
        {"a date of every kind within a second",
         [](VaultData& document, microseconds within) {
             const Date at = dateFromSeconds(1'700'000'000) + within;
             document.secrets[0].createdAt = at;
             document.imapAccounts.push_back(ImapAccount{.id = "a", .lastSyncAt = at});
             EmailOtpRecord mail{.id = "a:1", .receivedAt = at, .usedAt = at};
             mail.aiExtraction = AIEmailExtraction{.extractedAt = at};
             document.emails.push_back(mail);
             AuditEvent event;
             event.timestamp = at;
             document.auditLog.push_back(event);
             document.syncConfig.lastSyncAt = at;
         },
         true},
        // The writer would store U+FFFD instead, and the next load would
        // bring back another password.
        {"a password that is not UTF-8",
         [](VaultData& document, microseconds) { document.secrets[0].value = "hunter2\xFF"; },
         false},
        {"a TOTP item's unreadable date",
         [&](VaultData& document, microseconds) { document.totps[0].updatedAt = unreadable; },
         false},
        {"a credential's unreadable date",
         [&](VaultData& document, microseconds) { document.secrets[0].createdAt = unreadable; },
         false},
        {"a mail account's unreadable date",
         [&](VaultData& document, microseconds) {
             document.imapAccounts.push_back(ImapAccount{.id = "a", .lastSyncAt = unreadable});
         },
         false},
        {"a kept mail's unreadable date",
         [&](VaultData& document, microseconds) {
             document.emails.push_back(kept());
             document.emails[0].usedAt = unreadable;
         },
         false},
        {"a mail extraction's unreadable date",
         [&](VaultData& document, microseconds) {
             document.emails.push_back(kept());
             document.emails[0].aiExtraction->extractedAt = unreadable;
         },
         false},
        {"an audit event's unreadable date",
         [&](VaultData& document, microseconds) {
             AuditEvent event;
             event.timestamp = unreadable;
             document.auditLog.push_back(event);
         },
         false},
        {"the sync settings' unreadable date",
         [&](VaultData& document, microseconds) { document.syncConfig.lastSyncAt = unreadable; },
         false},
        {"a deletion's unreadable date",
         [&](VaultData& document, microseconds) { document.deletedIds["gone"] = unreadable; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VaultData document = sampleDocument();
        // Rounding to the nearest second would turn 1,700,000,000.999999 into 1,700,000,001. The
        // expected document has 1,700,000,000, so the part of a second has to be cut off.
        c.edit(document, microseconds(999'999));
        // Taken anew in each round, because the cases that do save change the vault file for those
        // after them.
        const auto before = files();
        if (c.saved) {
            repository.save(document);
            VaultData expected = sampleDocument();
            c.edit(expected, microseconds(0));
            expected.updatedAt = *time.now;
            EXPECT_EQ(repository.load(), expected);
            continue;
        }
        try {
            repository.save(document);
            // Records the missing exception without leaving the loop, so the remaining cases still
            // run.
            ADD_FAILURE() << "saved";
        } catch (const VaultRepositoryError& error) {
            EXPECT_EQ(error.code(), VaultRepositoryError::Code::verificationFailed);
            // The message must not quote the vault's contents; this is the readable start of the
            // password that one case stores.
            EXPECT_EQ(error.description().find("hunter2"), std::string::npos);
        }
        // A refused save leaves the earlier vault and key as they were byte for byte, so the text
        // has to be checked before the vault file is replaced.
        EXPECT_EQ(files(), before);
    }
}

// Where reading normalises (trimmed addresses, a blank code read as none),
// the text reads back as another document, but one that writes and reads back
// unchanged: that is saved, and loads in its normalised form.
TEST_F(VaultRepositoryTest, ASaveKeepsWhatReadingNormalises) {
    VaultData document = sampleDocument();
    document.syncConfig.url = " https://dav.example.org/vault ";
    document.emails.push_back(EmailOtpRecord{.id = "a:1", .regexOtpCode = " "});
    repository.save(document);

    // From here on, document is what the load should give: no spaces around the address, no code
    // instead of a blank one, and the clock's date.
    document.syncConfig.url = "https://dav.example.org/vault";
    document.emails[0].regexOtpCode.reset();
    document.updatedAt = *time.now;
    EXPECT_EQ(repository.load(), document);
}

// Four threads with 8 edits each make 32 entries. If mutate read and wrote under separate locks,
// two threads could start from the same document and the later write would drop the other's entry.
TEST_F(VaultRepositoryTest, ThreadsSharingARepositoryLoseNoEdit) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, because the loop goes on changing it while the threads run. The
        // references stay valid since the threads are joined before the test ends.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 8; ++i) {
                repository.mutate([&](VaultData& document) {
                    document.secrets.push_back(
                        sampleSecret(std::to_string(t) + "-" + std::to_string(i), "S"));
                });
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(repository.load().secrets.size(), 32u);
}

// Saves of separate vaults at the same time have their texts checked side by
// side: each save gets its own text's answer, so one that reads back is
// stored and one that does not fails, however they interleave.
TEST_F(VaultRepositoryTest, SavesOfSeparateVaultsEachGetTheirOwnCheck) {
    // A directory of its own means a vault of its own, so the two threads below share no files,
    // and a mixed-up answer would have to come from the check itself.
    VaultRepository other{temporary.path() / "other", time.clock()};
    VaultData unreadable = sampleDocument();
    unreadable.totps[0].updatedAt = lastWritableDate + std::chrono::days(1);
    std::atomic<int> stored = 0, refused = 0;
    std::thread failing([&] {
        for (int i = 0; i < 20; ++i) {
            try {
                other.save(unreadable);
            } catch (const VaultRepositoryError& error) {
                // A save that wrongly succeeds, or fails with another code, adds nothing, and the
                // total below then falls short of 20.
                refused += error.code() == VaultRepositoryError::Code::verificationFailed ? 1 : 0;
            }
        }
    });
    for (int i = 0; i < 20; ++i) {
        VaultData document = sampleDocument();
        // The issuer differs in each round, so a load that gives back the document of an earlier
        // round is not counted as stored.
        document.totps[0].issuer = "Issuer " + std::to_string(i);
        repository.save(document);
        stored += repository.load().totps[0].issuer == document.totps[0].issuer ? 1 : 0;
    }
    // refused is final once the thread has ended, so the join has to come before the comparisons.
    failing.join();
    EXPECT_EQ(stored, 20);
    EXPECT_EQ(refused, 20);
    EXPECT_FALSE(fs::exists(other.vaultURL()));
}

TEST_F(VaultRepositoryTest, ReadsEveryStoredKeyForm) {
    repository.save(sampleDocument());
    const std::string keyText = *fileContents(repository.keyURL());
    const auto key = *base64::decodeStrict(keyText);
    // The reference that each usable form has to reproduce. The loop rewrites the key file and
    // leaves the vault as it is, so a load succeeds just when the same 32 bytes are read from the
    // new form.
    const VaultData stored = repository.load();

    struct Case {
        const char* name;
        std::string contents;
        bool usable;
    };
    // The texts for 31 and 33 bytes are valid Base64, so the length has to be checked after
    // decoding. The key is random, so whether its URL-safe text differs from the standard one is
    // computed: equal text must load, differing text must be refused.
    const Case cases[] = {
        {"32 raw bytes", std::string(key.begin(), key.end()), true},
        {"Base64 with a trailing newline", keyText + "\n", true},
        {"Base64 with spaces around it", "  " + keyText + " \r\n", true},
        {"Base64 of 31 bytes", base64::encode(std::span(key).first(31)), false},
        {"Base64 of 33 bytes", base64::encode(std::string(key.begin(), key.end()) + "x"), false},
        {"URL-safe alphabet",
         base64::encode(std::span<const std::uint8_t>(key), base64::Alphabet::urlSafe),
         keyText == base64::encode(std::span<const std::uint8_t>(key), base64::Alphabet::urlSafe)},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        writeFile(repository.keyURL(), c.contents);
        if (c.usable) {
            EXPECT_EQ(repository.load(), stored) << c.name;
        } else {
            // The stored vault still depends on the old key, so a load that finds the key file
            // unusable must report it and not write a new key in its place.
            const auto before = files();
            try {
                repository.load();
                ADD_FAILURE() << c.name << ": loaded without a key";
            } catch (const VaultRepositoryError& error) {
                EXPECT_EQ(error.code(), VaultRepositoryError::Code::keyUnavailable) << c.name;
            }
            EXPECT_EQ(files(), before) << c.name;
        }
    }
}

TEST_F(VaultRepositoryTest, UnreadableVaultFailsAndChangesNothing) {
    repository.save(sampleDocument());
    const std::string envelope = *fileContents(repository.vaultURL());
    const std::string key = *fileContents(repository.keyURL());
    std::string damaged = envelope;
    // An envelope has at least 33 bytes, so its middle lies at index 16 or later, past the 4 bytes
    // of magic. The format check therefore passes and the tag fails.
    damaged[damaged.size() / 2] ^= 0x01;
    const auto otherKey = VaultCrypto::generateKey();

    struct Case {
        const char* name;
        std::optional<std::string> vault;
        std::optional<std::string> key;
        std::optional<VaultCryptoError::Code> crypto; // nullopt: key unavailable
    };
    // Cutting the file to 32 bytes leaves the magic in place but one byte less than the least
    // envelope, hence a format error and not a failed decryption.
    const Case cases[] = {
        {"key removed", envelope, std::nullopt, std::nullopt},
        {"damaged envelope", damaged, key, VaultCryptoError::Code::decryptionFailed},
        {"wrong key", envelope, base64::encode(std::span<const std::uint8_t>(otherKey)),
         VaultCryptoError::Code::decryptionFailed},
        {"truncated file", envelope.substr(0, 32), key, VaultCryptoError::Code::invalidEnvelope},
    };
    // Runs one operation and checks both its error and the files. A case with a crypto code
    // expects a VaultCryptoError with that code; one without expects keyUnavailable. The wrong
    // kind of exception fails too, since an error code never equals nullopt.
    auto expectFailure = [&](const Case& c, const char* operation, auto&& run) {
        const auto before = files();
        // Comparing bytes would miss a rewrite with the same contents; the modification date can
        // show it.
        const auto modified = repository.vaultModificationDate();
        try {
            run();
            ADD_FAILURE() << c.name << ": " << operation << " succeeded";
        } catch (const VaultCryptoError& error) {
            EXPECT_EQ(std::optional(error.code()), c.crypto) << c.name << ": " << operation;
        } catch (const VaultRepositoryError& error) {
            EXPECT_FALSE(c.crypto) << c.name << ": " << operation;
            EXPECT_EQ(error.code(), VaultRepositoryError::Code::keyUnavailable);
        }
        EXPECT_EQ(files(), before) << c.name << ": " << operation;
        EXPECT_EQ(repository.vaultModificationDate(), modified) << c.name << ": " << operation;
    };
    for (const Case& c : cases) {
        writeFile(repository.vaultURL(), *c.vault);
        // The key of the previous case has to go first, because a case without a key writes none
        // and would otherwise find the old one.
        fs::remove(repository.keyURL());
        if (c.key) {
            writeFile(repository.keyURL(), *c.key);
        }
        expectFailure(c, "load", [&] { repository.load(); });
        // Even a step that changes nothing must fail here: mutate needs the stored document first,
        // and treating an unreadable vault as empty would overwrite it.
        expectFailure(c, "mutate", [&] { repository.mutate([](VaultData&) {}); });
        if (!c.crypto) {
            // Without its key a stored vault is never overwritten under a new one.
            expectFailure(c, "save", [&] { repository.save(sampleDocument()); });
        }
    }
}

TEST_F(VaultRepositoryTest, AVaultPathThatCannotBeLookedAtIsNoEmptyVault) {
    // A data folder that is a loop of links may hide a vault: reading must
    // fail rather than start a fresh document that a later save would write
    // over it.
    const fs::path loop = temporary.path() / "loop";
    // The link points to itself, so looking up a path below it fails with too many levels of
    // links. That is a different error from a missing file, which would rightly mean that there is
    // no vault yet.
    fs::create_directory_symlink(loop, loop);
    VaultRepository looped(loop, time.clock());
    try {
        looped.load();
        ADD_FAILURE() << "load succeeded";
    } catch (const VaultRepositoryError& error) {
        EXPECT_EQ(error.code(), VaultRepositoryError::Code::readFailed);
        // The message has to name the vault's path, so that the user can tell which file could not
        // be read.
        EXPECT_NE(error.description().find(looped.vaultURL().string()), std::string::npos);
    }
}

TEST_F(VaultRepositoryTest, FailingStepWritesNothing) {
    repository.save(sampleDocument());
    const auto before = files();
    const auto modified = repository.vaultModificationDate();
    // With the clock moved on, a write would carry a new date and so change the file.
    time.advance(10);
    // The document is already emptied when the step throws, so the files stay the same just if the
    // edit was made in memory and is written after the step returns. The step's own exception has
    // to reach the caller.
    EXPECT_THROW(repository.mutate([](VaultData& document) {
        document.totps.clear();
        throw std::runtime_error("step failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(repository.vaultModificationDate(), modified);
}

TEST_F(VaultRepositoryTest, FailingRandomSourceWritesNoKeyAndNoVault) {
    // Nothing is stored yet, so this save would have to generate the key. Neither file may appear
    // without it: a vault on disk whose key was not stored could not be opened again.
    testing::setRandomSource([](std::span<std::uint8_t>) { return false; });
    EXPECT_THROW(repository.save(sampleDocument()), RandomSourceError);
    // Restored before the checks, so that later tests in the same process get their random bytes.
    testing::setRandomSource({});
    EXPECT_FALSE(fs::exists(repository.keyURL()));
    EXPECT_FALSE(fs::exists(repository.vaultURL()));
}

TEST_F(VaultRepositoryTest, UnusableKeyWithoutVaultIsReplaced) {
    // Made by hand, since the bad key file has to be there before the first save.
    fs::create_directories(directory);
    writeFile(repository.keyURL(), "not a key");
    // With no vault there is nothing that the old key could open, so the save may replace it.
    // Beside a stored vault, a missing key makes save fail instead.
    repository.save(sampleDocument());
    EXPECT_EQ(fileContents(repository.keyURL())->size(), 44u);
    EXPECT_EQ(repository.load().totps, sampleDocument().totps);
}

TEST(VaultRepositoryDirectoryTest, ChoosesTheDataDirectory) {
    struct Case {
        const char* name;
        std::optional<std::string> tovrinDataDir;
        std::optional<std::string> xdgDataHome;
        fs::path expected;
    };
    const fs::path cwd = fs::current_path();
    // The explicit setting comes first and is used as it stands, with no Tovrin folder added; then
    // XDG_DATA_HOME, then .local/share under HOME. A relative explicit setting counts from the
    // current directory, so vaults/a becomes cwd/vaults/a, while a relative XDG_DATA_HOME is
    // passed over.
    const Case cases[] = {
        {"explicit setting", "/srv/vault", "/xdg", "/srv/vault"},
        {"setting trimmed", "  /srv/my vault \n", std::nullopt, "/srv/my vault"},
        {"relative setting", "vaults/a", std::nullopt, cwd / "vaults/a"},
        {"blank setting ignored", " \t\n ", "/xdg", "/xdg/Tovrin"},
        {"XDG data home", std::nullopt, "/xdg", "/xdg/Tovrin"},
        {"relative XDG data home ignored", std::nullopt, "xdg", "/home/tester/.local/share/Tovrin"},
        {"home default", std::nullopt, std::nullopt, "/home/tester/.local/share/Tovrin"},
    };
    // Fixed for the whole test, so that the default does not depend on the account that runs it.
    const ScopedEnvironment home("HOME", "/home/tester");
    for (const Case& c : cases) {
        // nullopt unsets the variable, so a value from the surrounding shell cannot reach a case.
        // Both variables are restored at the end of each round, before the next case sets its own.
        const ScopedEnvironment tovrin("TOVRIN_DATA_DIR", c.tovrinDataDir);
        const ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        // Built while both settings are in force, so that it picks its directory from this case's
        // environment.
        const VaultRepository repository;
        EXPECT_EQ(repository.dataDirectory(), c.expected) << c.name;
        EXPECT_EQ(repository.vaultURL(), c.expected / "vault.enc") << c.name;
        EXPECT_EQ(repository.keyURL(), c.expected / ".master.key") << c.name;
        // Choosing a directory must not create it, so these paths need not be writable where the
        // test runs.
        EXPECT_FALSE(fs::exists(c.expected)) << c.name;
    }
    // A path given to the constructor wins over the environment, even over the explicit setting.
    const ScopedEnvironment tovrin("TOVRIN_DATA_DIR", "/srv/vault");
    EXPECT_EQ(VaultRepository(fs::path("/given")).dataDirectory(), "/given");
}

} // namespace
} // namespace tovrin
