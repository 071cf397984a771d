// What the vault's secrets leave behind in freed memory. Every block this
// program gives back through operator delete is searched, just before it is
// freed, for a secret in the forms only the vault's buffers hold it in: the
// JSON text ("SECRET"), an otpauth URI (secret=SECRET), the key file's text
// and the raw key, and on a sync the WebDAV login as it goes into the
// Authorization header. A block that still holds one was freed without being
// wiped. The items themselves hold their secrets bare and are not looked
// for: the document in memory is the program's to keep.

#include "core/base/Base64.hpp"
#include "core/sync/WebDavSyncService.hpp"
#include "core/totp/TotpPlaintext.hpp"
#include "core/vault/VaultRepository.hpp"
#include "net/LocalHttpServer.hpp"
#include "tests/vault/VaultFixtures.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <malloc.h>
#include <new>
#include <unistd.h>

namespace {

// Kept out of the heap, so that the search never finds its own patterns.
struct Pattern {
    char bytes[96];
    std::size_t length;
    const char* name;
};
Pattern patterns[8];
std::atomic<int> patternCount{0};
// Only blocks the test's own thread frees where a local server runs beside
// it, which reads the login out of each request, as any server would;
// elsewhere every thread's, those the operation starts too.
thread_local bool watching = false;
std::atomic<bool> watchingEveryThread{false};
std::atomic<const char*> firstFound{nullptr};
std::atomic<std::size_t> blocksFound{0};

void inspect(void* block) noexcept {
    if (block == nullptr || !(watching || watchingEveryThread.load(std::memory_order_relaxed))) {
        return;
    }
    const std::size_t size = malloc_usable_size(block);
    for (int i = 0; i < patternCount.load(std::memory_order_acquire); ++i) {
        const Pattern& pattern = patterns[i];
        if (memmem(block, size, pattern.bytes, pattern.length) != nullptr) {
            const char* none = nullptr;
            firstFound.compare_exchange_strong(none, pattern.name);
            blocksFound.fetch_add(1);
        }
    }
}

} // namespace

void* operator new(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept {
    inspect(block);
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    inspect(block);
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    inspect(block);
    std::free(block);
}
// Arrays too: the sanitizer's runtime would otherwise take these over, and
// the JSON reader's buffers are arrays.
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete[](void* block) noexcept {
    inspect(block);
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    inspect(block);
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    inspect(block);
    std::free(block);
}

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::LocalHttpServer;
using testing::ManualClock;
using testing::sampleTotp;
using testing::TemporaryDirectory;

// Base32, as TOTP secrets are; long enough to live outside the string.
constexpr const char* secret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

void addPattern(const char* name, const void* bytes, std::size_t length) {
    const int index = patternCount.load();
    ASSERT_LT(index, static_cast<int>(std::size(patterns)));
    ASSERT_LE(length, sizeof patterns[index].bytes);
    std::memcpy(patterns[index].bytes, bytes, length);
    patterns[index].length = length;
    patterns[index].name = name;
    patternCount.store(index + 1, std::memory_order_release);
}

void addTextPattern(const char* name, const char* before, const char* text, const char* after) {
    char joined[96];
    const int length = std::snprintf(joined, sizeof joined, "%s%s%s", before, text, after);
    addPattern(name, joined, static_cast<std::size_t>(length));
}

class FreedMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        addTextPattern("the secret in JSON", "\"", secret, "\"");
        addTextPattern("the secret in a URI", "secret=", secret, "");
        // The JSON reader keeps each string unescaped, after its length and
        // before a NUL byte.
        char read[64] = {};
        const auto length = static_cast<std::uint32_t>(std::strlen(secret));
        std::memcpy(read, &length, sizeof length);
        std::memcpy(read + sizeof length, secret, length);
        addPattern("the secret as the JSON reader holds it", read, sizeof length + length + 1);
        // Many items, so that every buffer the text is written into grows a
        // number of times with the secret already in it.
        document.totps.push_back(sampleTotp("t0", "GitHub", secret));
        for (int i = 1; i < 300; ++i) {
            document.totps.push_back(
                sampleTotp("t" + std::to_string(i), "Issuer " + std::to_string(i),
                           "JBSWY3DPEHPK3PXP" + std::string(16, static_cast<char>('A' + i % 26))));
        }
        repository.save(document);
        addKeyPatterns();
    }

    void TearDown() override {
        watching = false;
        watchingEveryThread = false;
        patternCount = 0;
    }

    // The key file as it is on disk, and the key it decodes to, read without
    // the heap.
    void addKeyPatterns() {
        char text[96] = {};
        const int fd = ::open(repository.keyURL().c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        const ssize_t length = ::read(fd, text, sizeof text);
        ::close(fd);
        ASSERT_GT(length, 40);
        addPattern("the key file's text", text, static_cast<std::size_t>(length));
        std::vector<std::uint8_t> key = base64::decodeStrict(std::string_view(text, 44)).value();
        addPattern("the key", key.data(), key.size());
        std::memset(key.data(), 0, key.size());
    }

    // Runs the operation with every freed block searched, on this thread
    // alone or on every thread; the name of what was found, or nothing.
    enum class Threads { thisOne, every };
    template <class Operation>
    std::string leftBehind(Operation&& operation, Threads threads = Threads::thisOne) {
        firstFound = nullptr;
        blocksFound = 0;
        watching = true;
        watchingEveryThread = threads == Threads::every;
        operation();
        watching = false;
        watchingEveryThread = false;
        const char* found = firstFound.load();
        return found == nullptr ? std::string()
                                : std::string(found) + " in " + std::to_string(blocksFound.load()) +
                                      " freed block(s)";
    }

    TemporaryDirectory temporary;
    ManualClock time;
    VaultRepository repository{temporary.path() / "Tovrin", time.clock()};
    VaultData document;
};

TEST_F(FreedMemoryTest, TheVaultLeavesNoSecretBehindOnLoadSaveAndBackups) {
    const fs::path backup = temporary.path() / "backup.tvb";
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"save", [&] { repository.save(document); }},
        {"load", [&] { EXPECT_EQ(repository.load().totps.size(), document.totps.size()); }},
        {"edit", [&] { repository.mutate([](VaultData& vault) { vault.totps.pop_back(); }); }},
        {"backup export", [&] { repository.exportBackup(backup, "backup passphrase"); }},
        {"backup merge", [&] { repository.importBackup(backup, "backup passphrase", true); }},
        {"backup restore", [&] { repository.importBackup(backup, "backup passphrase", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A save checks its text on a thread of its own.
        EXPECT_EQ(leftBehind(c.run, Threads::every), "");
    }
}

TEST_F(FreedMemoryTest, PlaintextExportsLeaveNoSecretBehind) {
    for (const auto format : {TotpPlaintextFormat::uriList, TotpPlaintextFormat::twofas}) {
        SCOPED_TRACE(static_cast<int>(format));
        std::string exported;
        EXPECT_EQ(leftBehind([&] {
                      exported = TotpEngine::exportPlaintext(document.totps, format, time.clock());
                  }),
                  "");
        // The export itself is the caller's to wipe.
        EXPECT_NE(exported.find(secret), std::string::npos);
        watching = false;
        std::memset(exported.data(), 0, exported.size());
    }
}

TEST_F(FreedMemoryTest, ASyncSnapshotLeavesNoSecretBehindSealedOrOpened) {
    std::vector<std::uint8_t> sealed;
    EXPECT_EQ(leftBehind(
                  [&] { sealed = WebDavSyncService::sealedSnapshot(document, "sync passphrase"); }),
              "");

    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        return LocalHttpServer::answer(200, {{"ETag", "\"1\""}},
                                       std::string(sealed.begin(), sealed.end()));
    });
    WebDavSyncConfig config;
    config.username = "ann";
    config.password = "dav-password";
    // The login on its way into the Authorization header.
    addTextPattern("the WebDAV login", "ann:", "dav-password", "");
    const std::string login = base64::encode(std::string_view("ann:dav-password"));
    addPattern("the WebDAV login in Base64", login.data(), login.size());
    EXPECT_EQ(leftBehind([&] {
                  const auto remote = WebDavSyncService::fetchRemote(server.url("/vault.tvk"),
                                                                     config, "sync passphrase");
                  ASSERT_TRUE(remote.vault);
                  EXPECT_EQ(remote.vault->totps.size(), document.totps.size());
              }),
              "");
}

} // namespace
} // namespace tovrin
