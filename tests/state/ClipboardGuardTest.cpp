/*
 * Checks what the clipboard guard writes, shows and clears, second by second on fake time. A copy
 * with auto-clear is marked as secret and starts a countdown in the banner, and at zero the
 * clipboard is cleared if it still holds what the guard last wrote. A plain copy starts no
 * countdown but does not stop a running one either, so it may be the text that gets cleared. The
 * copied state of a target runs on its own shorter timer. The fixture's hooks read its fields at
 * each call, so a test can change the delay or the language midway.
 */
#include "state/ClipboardGuard.hpp"

#include "platform/testing/InProcessClipboard.hpp"
#include "support/app/FakeTime.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using testing::FakeTime;
using testing::InProcessClipboard;

// A guard on an in-process clipboard and fake time, with the clear delay and
// the language the test sets and the toasts it asked for recorded.
class ClipboardGuardTest : public ::testing::Test {
protected:
    std::shared_ptr<InProcessClipboard> clipboardHandle = std::make_shared<InProcessClipboard>();
    // Bound to the object of the handle above, so it has to be declared after it. The guard holds
    // the same clipboard, and the tests use this reference to look at it or to act as another
    // program.
    InProcessClipboard& clipboard = *clipboardHandle;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::int64_t clearSeconds = 30;
    AppLanguage language = AppLanguage::en;
    std::vector<std::string> toasts;
    // Declared after everything it is built from and everything its hooks touch, since members are
    // built in this order and destroyed in reverse. The same fake time is passed for both time
    // arguments, so one advance moves all that the guard measures.
    ClipboardGuard guard{
        clipboardHandle, time, time,
        ClipboardGuard::Hooks{
            .clearSeconds = [this] { return clearSeconds; },
            .l10n = [this] { return L10n(language); },
            .showToast = [this](std::string message) { toasts.push_back(message); },
        }};
    // Fixed to English for expected texts, whatever a test does to the language field.
    const L10n en{AppLanguage::en};

    // Gives neither target nor label, so these copies set no copied state and only the clipboard
    // and the countdown matter.
    void copySecret(std::string_view text) {
        guard.copy(text, std::nullopt, std::nullopt, AutoClear::afterDelay);
    }
};

TEST_F(ClipboardGuardTest, anAutoClearCopyIsMarkedCountsDownAndClearsAtZero) {
    guard.copy("492817", CopyTarget{CopyTargetKind::totpCode, "1"}, "GitHub",
               AutoClear::afterDelay);

    EXPECT_EQ(clipboard.text(), "492817");
    // The two marker types are present with empty content. An absent type would give no value at
    // all, which is not equal to an empty string.
    EXPECT_EQ(clipboard.dataOf(concealedClipboardType), "");
    EXPECT_EQ(clipboard.dataOf(transientClipboardType), "");
    EXPECT_EQ(clipboard.dataOf(passwordManagerHintType), "secret");
    EXPECT_EQ(guard.banner().remaining(), 30);
    EXPECT_EQ(guard.banner().status(), en.clearsIn(30));
    EXPECT_TRUE(toasts.empty()) << "a countdown replaces the toast";

    time->advance(1s);
    EXPECT_EQ(guard.banner().remaining(), 29);
    // The language of the moment names each tick.
    language = AppLanguage::zh;
    time->advance(1s);
    EXPECT_EQ(guard.banner().status(), L10n(AppLanguage::zh).clearsIn(28));

    // With the two single seconds before, this makes 29 of 30, so the text is still there and the
    // banner shows 1. The next second clears it.
    time->advance(27s);
    EXPECT_EQ(clipboard.text(), "492817");
    EXPECT_EQ(guard.banner().remaining(), 1);
    time->advance(1s);
    EXPECT_TRUE(clipboard.isEmpty());
    EXPECT_EQ(guard.banner().remaining(), 0);
    EXPECT_EQ(guard.banner().status(), "");
    EXPECT_FALSE(guard.isCountdownRunning());
    // After clearing, the guard also forgets which clipboard change was its own.
    EXPECT_FALSE(guard.lastCopiedChangeCount());
}

TEST_F(ClipboardGuardTest, theCopiedStateLasts1point3sFromItsOwnCopyAndSaysWhatItLeft) {
    const CopyTarget a{CopyTargetKind::totpCode, "A"};
    const CopyTarget b{CopyTargetKind::totpCode, "B"};
    std::vector<std::pair<std::optional<CopyTarget>, std::optional<CopyTarget>>> changes;
    QObject::connect(&guard, &ClipboardGuard::copiedTargetChanged,
                     [&](const auto& previous, const auto& current) {
                         changes.emplace_back(previous, current);
                     });
    guard.copy("a", a, std::nullopt, AutoClear::afterDelay);
    // A is copied at 0 and B at 500ms. A timer left over from A would end the state at 1300ms,
    // while B's own ends it at 1800ms. The steps below stop at 1799ms and then at 1800ms.
    time->advance(500ms);
    guard.copy("b", b, std::nullopt, AutoClear::afterDelay);
    EXPECT_EQ(guard.copiedTarget(), b) << "A's state ends when B is set";
    EXPECT_TRUE(guard.isCopied(b));
    EXPECT_FALSE(guard.isCopied(a));

    time->advance(1299ms);
    EXPECT_EQ(guard.copiedTarget(), b);
    time->advance(1ms);
    EXPECT_FALSE(guard.copiedTarget());
    using Change = decltype(changes)::value_type;
    // The change goes straight from A to B with no empty state between them, so a listener learns
    // from one signal which target to reset and which to mark.
    EXPECT_EQ(changes, (std::vector<Change>{{std::nullopt, a}, {a, b}, {b, std::nullopt}}));
}

// What the clipboard holds when the countdown ends, by what happened to it
// meanwhile.
struct AtZeroCase {
    const char* name;
    // Runs ten seconds into the countdown and acts on the clipboard directly, behind the guard's
    // back.
    std::function<void(InProcessClipboard&)> meanwhile;
    std::optional<std::string> expectedText; // none: cleared
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in Test a second time.
class ClipboardGuardAtZeroTest : public ClipboardGuardTest,
                                 public ::testing::WithParamInterface<AtZeroCase> {};

// The content decides, not the change count: the same text copied by another program is cleared
// too, while different text stays. The steps of 10 and 20 seconds together reach the end of the 30
// second delay.
TEST_P(ClipboardGuardAtZeroTest, clearsOnlyWhatIsStillItsCopy) {
    copySecret("492817");
    time->advance(10s);
    GetParam().meanwhile(clipboard);
    time->advance(20s);

    EXPECT_EQ(clipboard.text(), GetParam().expectedText);
    // The banner ends either way.
    EXPECT_EQ(guard.banner().remaining(), 0);
    EXPECT_EQ(guard.banner().status(), "");
}

// The case names become part of the test names, where googletest accepts only letters, digits and
// underscores, so they are written without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardGuardAtZeroTest,
    ::testing::Values(
        AtZeroCase{"unchanged", [](auto&) {}, std::nullopt},
        AtZeroCase{"anotherProgramCopied",
                   [](auto& clipboard) { clipboard.copyFromOtherProgram("meeting notes"); },
                   "meeting notes"},
        // A manager re-offering our text moves the count, not the content.
        AtZeroCase{"aManagerTookItOver", [](auto& clipboard) { clipboard.takeOverByManager(); },
                   std::nullopt},
        AtZeroCase{"anotherProgramCopiedTheSameText",
                   [](auto& clipboard) { clipboard.copyFromOtherProgram("492817"); },
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardGuardTest, aSecondCopyRestartsTheCountdownAndIsTheOneCleared) {
    copySecret("first");
    // The first copy would be cleared at 30 seconds. The second, made at 10, has its full 30 and
    // goes at 40; at 39 it is still there, which shows that the old countdown is gone.
    time->advance(10s);
    copySecret("second");
    EXPECT_EQ(guard.banner().remaining(), 30);

    time->advance(29s);
    EXPECT_EQ(clipboard.text(), "second");
    time->advance(1s);
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST_F(ClipboardGuardTest, copiesWithoutACountdown) {
    struct Case {
        const char* name;
        std::int64_t clearSeconds;
        AutoClear autoClear;
        std::optional<std::string> label;
        // Whether the copy carries the secret markers. This follows from asking for auto-clear,
        // not from a countdown running: with a delay of 0 the copy is marked although nothing will
        // clear it.
        bool marked;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"autoClearWithDelayZero", 0, AutoClear::afterDelay, "GitHub", true, {"Copied GitHub"}},
        {"plainWithLabel", 30, AutoClear::never, "alice", false, {"Copied alice"}},
        {"plainWithoutLabel", 30, AutoClear::never, std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one guard and one list, so the toasts of the case before have to go
        // first.
        toasts.clear();
        clearSeconds = c.clearSeconds;
        guard.copy("value", std::nullopt, c.label, c.autoClear);
        EXPECT_EQ(clipboard.text(), "value");
        EXPECT_EQ(clipboard.dataOf(concealedClipboardType).has_value(), c.marked);
        EXPECT_EQ(clipboard.dataOf(passwordManagerHintType).has_value(), c.marked);
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_FALSE(guard.isCountdownRunning());
        // Twice the longest delay in the table, so a hidden countdown would have ended by now.
        time->advance(60s);
        EXPECT_EQ(clipboard.text(), "value") << "nothing clears it";
    }
}

TEST_F(ClipboardGuardTest, aPlainCopyDuringACountdownLeavesItRunning) {
    copySecret("492817");
    time->advance(5s);
    // Made 5 seconds into the countdown. One second later 24 of 30 remain, so the plain copy
    // neither stopped nor restarted it.
    guard.copy("tovrin://totp/GitHub", std::nullopt, std::nullopt, AutoClear::never);
    time->advance(1s);
    EXPECT_EQ(guard.banner().remaining(), 24);
    // The plain copy is now the last write, so it is the one cleared.
    time->advance(24s);
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST_F(ClipboardGuardTest, aCommandIsCopiedPlainMarkedAndClearedByARunningCountdown) {
    const CopyTarget target{CopyTargetKind::totpAiCommand, "t1"};
    copySecret("492817");
    time->advance(10s);

    guard.copyCommand("tovrin totp GitHub", target, "Copied AI Command");
    EXPECT_EQ(clipboard.text(), "tovrin totp GitHub");
    // Unlike a secret copy, a command carries no concealed marker, even while the countdown of a
    // secret is running.
    EXPECT_FALSE(clipboard.dataOf(concealedClipboardType));
    EXPECT_EQ(guard.copiedTarget(), target);
    EXPECT_EQ(toasts, std::vector<std::string>{"Copied AI Command"});
    EXPECT_EQ(guard.banner().remaining(), 20) << "the countdown goes on";

    // 10 seconds had passed before the command was copied, so these 20 end the countdown that
    // began with the code. The command is cleared because it is now the guard's last write.
    time->advance(20s);
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST_F(ClipboardGuardTest, clearNowClearsAnythingWhenTheGuardWroteNothingSince) {
    copySecret("492817");
    guard.clearNow();
    EXPECT_TRUE(clipboard.isEmpty());

    // The guard's own copy is already gone, so this text is foreign. clearNow still removes it,
    // whereas the end of a countdown would leave it alone.
    clipboard.copyFromOtherProgram("someone else's");
    guard.clearNow();
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST_F(ClipboardGuardTest, beforeQuitOnlyAPendingCopyThatIsStillOursIsCleared) {
    struct Case {
        const char* name;
        AutoClear autoClear;
        std::function<void(InProcessClipboard&)> meanwhile;
        std::optional<std::string> expectedText;
    };
    const Case cases[] = {
        {"takenOverByAManager", AutoClear::afterDelay,
         [](auto& clipboard) { clipboard.takeOverByManager(); }, std::nullopt},
        {"anotherProgramCopied", AutoClear::afterDelay,
         [](auto& clipboard) { clipboard.copyFromOtherProgram("meeting notes"); }, "meeting notes"},
        {"noCountdown", AutoClear::never, [](auto&) {}, "492817"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guard.copy("492817", std::nullopt, std::nullopt, c.autoClear);
        // Well inside the 30 seconds, so in the auto-clear cases the countdown is still pending
        // when the program quits.
        time->advance(3s);
        c.meanwhile(clipboard);
        guard.clearBeforeQuit();
        // A plain copy without a countdown survives quitting. Of the pending ones, just the text
        // that is still the guard's own is removed.
        EXPECT_EQ(clipboard.text(), c.expectedText);
        EXPECT_EQ(guard.banner().remaining(), 0);
        EXPECT_FALSE(guard.isCountdownRunning());
    }
}

} // namespace
} // namespace tovrin
