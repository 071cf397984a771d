/*
 * Checks how VaultRepository adds audit events to the log kept in the vault. Each test first saves
 * a vault through storeLog, then records events and compares the reloaded log or the bytes on
 * disk. New events go to the front, and the log is cut to 100 entries from its old end.
 */
#include "core/vault/VaultRepository.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::fileContents;
using testing::ManualClock;
using testing::TemporaryDirectory;
using testing::writeFile;

// All events share one date, so only their place in the list can tell newer from older.
AuditEvent event(const std::string& id) {
    return AuditEvent{id, dateFromSeconds(1'700'000'000), "agent", "GitHub", "get", "approved", ""};
}

std::vector<AuditEvent> events(const std::string& prefix, int count) {
    std::vector<AuditEvent> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(event(prefix + std::to_string(i)));
    }
    return out;
}

std::vector<std::string> ids(const std::vector<AuditEvent>& log) {
    std::vector<std::string> out;
    for (const AuditEvent& entry : log) {
        out.push_back(entry.id);
    }
    return out;
}

class AuditLogTest : public ::testing::Test {
protected:
    TemporaryDirectory temporary;
    ManualClock time;
    VaultRepository repository{temporary.path(), time.clock()};

    void storeLog(int count) {
        VaultData document;
        document.auditLog = events("old", count); // old0 is the newest
        repository.save(document);
    }
};

TEST_F(AuditLogTest, KeepsTheNewestHundredNewestFirst) {
    struct Case {
        const char* name;
        int stored;
        std::vector<AuditEvent> recorded;
        std::vector<std::string> expectedFront;
        std::string expectedLast;
        std::size_t expectedSize;
    };
    // With 100 stored and three recorded, 103 entries lose their last three, old97 to old99, which
    // leaves old96 at the end.
    const Case cases[] = {
        {"99 plus one", 99, {event("new")}, {"new", "old0"}, "old98", 100},
        {"100 plus three", 100, events("new", 3), {"new0", "new1", "new2", "old0"}, "old96", 100},
        {"empty log", 0, events("new", 2), {"new0", "new1"}, "new1", 2},
    };
    for (const Case& c : cases) {
        storeLog(c.stored);
        // A single event takes the one-event method, so the table covers both ways of recording.
        if (c.recorded.size() == 1) {
            repository.recordAuditEvent(c.recorded.front());
        } else {
            repository.recordAuditEvents(c.recorded);
        }
        const std::vector<std::string> log = ids(repository.load().auditLog);
        // Must stop the test on a mismatch: the range below reads expectedFront.size() entries
        // from the log.
        ASSERT_EQ(log.size(), c.expectedSize) << c.name;
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + c.expectedFront.size()),
                  c.expectedFront)
            << c.name;
        EXPECT_EQ(log.back(), c.expectedLast) << c.name;
    }
}

TEST_F(AuditLogTest, EmptyListWritesNothing) {
    storeLog(3);
    // Both contents and modification date are kept, as a rewrite might change only one of them.
    const auto before = fileContents(repository.vaultURL());
    const auto modified = repository.vaultModificationDate();
    time.advance(10);
    repository.recordAuditEvents({});
    EXPECT_EQ(fileContents(repository.vaultURL()), before);
    EXPECT_EQ(repository.vaultModificationDate(), modified);
}

TEST_F(AuditLogTest, UnreadableVaultLosesTheEventQuietly) {
    storeLog(3);
    // Replaces a vault that was saved properly. Recording must then neither throw nor start a new
    // log over the unreadable file, and the key file has to keep its bytes too.
    writeFile(repository.vaultURL(), "TVL1 this is not an envelope of this key at all");
    const auto before = fileContents(repository.vaultURL());
    const auto key = fileContents(repository.keyURL());
    EXPECT_NO_THROW(repository.recordAuditEvent(event("lost")));
    EXPECT_NO_THROW(repository.recordAuditEvents(events("lost", 2)));
    EXPECT_EQ(fileContents(repository.vaultURL()), before);
    EXPECT_EQ(fileContents(repository.keyURL()), key);
}

} // namespace
} // namespace tovrin
