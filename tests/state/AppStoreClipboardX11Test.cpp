// The store's auto-clear on a real X clipboard, watched by another program.
#include "platform/QtClipboard.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"
#include "support/app/Xclip.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::processEventsFor;
using testing::readClipboardWithXclip;
using testing::takeClipboardWithXclip;

// A store with a 30 s delay on the desktop's clipboard and fake time.
class AppStoreClipboardX11Test : public ::testing::Test {
protected:
    // Builds the store by hand instead of through harness.start(), to swap the harness's clipboard
    // for the Qt one. Time still comes from the harness, and the vault must be written before the
    // store is made.
    AppStoreClipboardX11Test() {
        VaultData vault;
        vault.settings.clipboardClearSeconds = 30;
        harness.storage->writeAsOtherProcess(vault);
        auto services = harness.services();
        services.clipboard = clipboard;
        store = std::make_unique<AppStore>(services);
    }

    void countDown(std::chrono::milliseconds duration) {
        // Moving fake time makes the countdown due; the real 50 ms then let the event loop pass
        // the change on to the X server.
        harness.time->advance(duration);
        processEventsFor(50);
    }

    // Declared before the store, so the store is destroyed first, while the services it uses still
    // exist.
    testing::StoreHarness harness;
    std::shared_ptr<QtClipboard> clipboard = std::make_shared<QtClipboard>();
    std::unique_ptr<AppStore> store;
};

TEST_F(AppStoreClipboardX11Test, anotherProgramSeesTheMarkedCopyUntilTheCountdownEmptiesIt) {
    store->clipboard().copy("492817", CopyTarget{CopyTargetKind::totpCode, "1"}, "GitHub",
                            AutoClear::afterDelay);
    // Asking for TARGETS returns the names of the formats on offer, not the text.
    const auto targets = readClipboardWithXclip("TARGETS");
    EXPECT_TRUE(targets.output.contains("org.nspasteboard.ConcealedType"));
    EXPECT_TRUE(targets.output.contains("org.nspasteboard.TransientType"));
    EXPECT_EQ(readClipboardWithXclip("UTF8_STRING").output, "492817");

    countDown(29s);
    EXPECT_EQ(readClipboardWithXclip("UTF8_STRING").output, "492817");
    countDown(1s);
    const auto after = readClipboardWithXclip("UTF8_STRING");
    // Both checks are needed: an empty text still on offer would pass the second alone.
    EXPECT_NE(after.exitCode, 0) << "still offered: " << after.output.data();
    EXPECT_TRUE(after.output.isEmpty());
}

TEST_F(AppStoreClipboardX11Test, aManagerHoldingTheSameTextIsClearedAnotherProgramsCopyIsNot) {
    store->clipboard().copy("492817", std::nullopt, std::nullopt, AutoClear::afterDelay);
    {
        const auto manager = takeClipboardWithXclip(*clipboard, "492817");
        countDown(30s);
        // xclip exits when it loses the selection, so its exit shows that the clipboard was really
        // taken from it.
        EXPECT_TRUE(manager->hasExited()) << "the manager kept our code";
        EXPECT_NE(readClipboardWithXclip("UTF8_STRING").exitCode, 0);
    }

    store->clipboard().copy("735102", std::nullopt, std::nullopt, AutoClear::afterDelay);
    const auto other = takeClipboardWithXclip(*clipboard, "meeting notes");
    countDown(30s);
    EXPECT_EQ(readClipboardWithXclip("UTF8_STRING").output, "meeting notes");
    // The countdown ends even when the foreign text is left alone.
    EXPECT_EQ(store->clipboard().banner().remaining(), 0);
}

} // namespace
} // namespace tovrin
