/*
 * Drives single parts of the settings window as real widgets, sending them clicks and keys and
 * checking the state, text, symbol and colour they show. The secure box gets its permission to
 * reveal and its copying through callbacks, which lead to a store whose device owner gives a
 * scripted answer. The text field is bound to a whole store, and changes are followed in both
 * directions. Timed effects run on the harness's clock and animations are set to chosen moments,
 * so the tests don't wait for either in real time.
 */
#include "DesignSystem/FadeMoveTransition.hpp"
#include "DesignSystem/Motion.hpp"
#include "DesignSystem/MotionEffect.hpp"
#include "core/model/ImapAccount.hpp"
#include "settings/MailAccountRow.hpp"
#include "settings/SettingsCompactToggle.hpp"
#include "settings/SettingsInlineFieldIconButton.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsSecureFieldBox.hpp"
#include "settings/SettingsStatusBanner.hpp"
#include "settings/SettingsTextFieldBox.hpp"
#include "settings/SettingsToggleRow.hpp"
#include "settings/SettingsVaultBinding.hpp"
#include "state/AppStore.hpp"
#include "support/app/MotionSeek.hpp"
#include "support/app/StoreHarness.hpp"
#include "support/app/WidgetImage.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Outcome = OwnerCheckOutcome;
using testing::ScriptedDeviceOwnerAuthenticator;
using testing::StoreHarness;

// Success and the dropped sign are decided separately. "✓ok" counts as a success but is shown
// whole, because no space follows the sign; "✗ HTTP 401" loses its first two characters.
TEST(SettingsStatusBannerTest, ACheckSignMarksSuccessAndALeadingSignAndSpaceIsDropped) {
    const struct {
        const char* name;
        QString message;
        bool success;
        QString shown;
    } cases[] = {
        {"check and space", QStringLiteral("✓ 连接正常"), true, QStringLiteral("连接正常")},
        {"cross and space", QStringLiteral("✗ HTTP 401"), false, QStringLiteral("HTTP 401")},
        {"check directly before text", QStringLiteral("✓ok"), true, QStringLiteral("✓ok")},
        {"no sign", QStringLiteral("Timed out"), false, QStringLiteral("Timed out")},
        {"cross without space", QStringLiteral("✗x"), false, QStringLiteral("✗x")},
        {"empty", QString(), false, QString()},
        {"check alone", QStringLiteral("✓"), true, QStringLiteral("✓")},
    };
    // One banner serves the whole table, so each message must also replace the symbol and colour
    // left by the one before.
    SettingsStatusBanner banner;
    banner.setPalette(testing::schemePalette(false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        banner.setMessage(c.message);
        EXPECT_EQ(banner.showsSuccess(), c.success);
        EXPECT_EQ(banner.text(), c.shown);
        EXPECT_EQ(banner.symbol(), c.success ? QStringLiteral("checkmark.circle.fill")
                                             : QStringLiteral("xmark.circle.fill"));
        // The light scheme's own green and red, not the system's.
        EXPECT_EQ(banner.textColor(), c.success ? QColor::fromRgbF(0.10f, 0.56f, 0.26f)
                                                : QColor::fromRgbF(0.78f, 0.16f, 0.16f));
    }
}

// No new message arrives between the two palettes, so the colour has to be worked out again from
// the palette change itself.
TEST(SettingsStatusBannerTest, ASchemeChangeRetintsTheText) {
    SettingsStatusBanner banner(QStringLiteral("✗ failed"));
    banner.setPalette(testing::schemePalette(false));
    EXPECT_EQ(banner.textColor(), QColor::fromRgbF(0.78f, 0.16f, 0.16f));
    banner.setPalette(testing::schemePalette(true));
    EXPECT_EQ(banner.textColor(), QColor::fromRgbF(1.0f, 0.42f, 0.42f));
}

TEST(SettingsToggleRowTest, AClickOnTheTitleOrTheSwitchAsksOnceForTheOppositeValue) {
    SettingsToggleRow row(QStringLiteral("Launch at Login"), false);
    row.resize(300, 30);
    row.show();
    std::vector<bool> requests;
    QObject::connect(&row, &SettingsToggleRow::toggleRequested,
                     [&](bool value) { requests.push_back(value); });
    // Lands near the left edge, on the title, while the next click goes to the switch itself.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(20, 15));
    QTest::mouseClick(row.toggle(), Qt::LeftButton);
    // Both requests ask for true because the row is still off at the second click. The value moves
    // when the owner of the row calls setOn(), and after that a click asks for false.
    EXPECT_EQ(requests, (std::vector<bool>{true, true})) << "the row itself never flips";
    row.setOn(true);
    QTest::mouseClick(row.toggle(), Qt::LeftButton);
    EXPECT_EQ(requests.back(), false);
}

// A secure box guarded by the store's reveal prompt, whose device owner
// answers as the test sets, with copies recorded.
class SecureFieldBoxTest : public ::testing::Test {
protected:
    // Sets up the store and then the box. The authenticator is replaced before the harness starts,
    // so the scripted answer is in place for the first prompt.
    void start(Outcome outcome) {
        harness.authenticator = std::make_shared<ScriptedDeviceOwnerAuthenticator>(
            DeviceOwnerAvailability{true, {}}, DeviceOwnerVerdict{outcome, "no"});
        harness.start();
        SettingsSecureFieldBox::Options options;
        options.placeholder = QStringLiteral("Password");
        options.requireAuthToReveal = true;
        // The box hands over a callback and learns the answer through it, so reveal and guarded
        // copy finish some time after the call that began them.
        options.onAuthorizeReveal = [this](std::function<void(bool)> done) {
            harness.store().revealGate().authenticateForReveal(std::move(done));
        };
        options.onCopy = [this](const QString& text) { copies.push_back(text); };
        // The harness's clock also drives the box, so advance() can bring the copied state to its
        // end.
        options.scheduler = harness.time;
        box = std::make_unique<SettingsSecureFieldBox>(std::move(options));
        box->setHelpTexts(QStringLiteral("Reveal"), QStringLiteral("Hide"), QStringLiteral("Copy"));
        box->resize(260, 30);
        box->show();
    }

    // Keys go in at the cursor and add to the text already there.
    void type(const QString& text) {
        box->lineEdit()->setFocus();
        QTest::keyClicks(box->lineEdit(), text);
    }

    // Waits until the box is no longer asking. It gives true straight away when no prompt is up,
    // and false when the wait runs out.
    bool answered() {
        return harness.waitUntil([&] { return !box->isAuthenticating(); });
    }

    // Counts the prompts shown so far, whatever their answer was.
    int prompts() const { return int(harness.authenticator->promptedPurposes().size()); }

    // Declared before the box and so destroyed after it: the box's callbacks and clock lead into
    // the harness.
    StoreHarness harness;
    std::unique_ptr<SettingsSecureFieldBox> box;
    // The texts handed to onCopy, in order. Nothing goes to a clipboard here.
    std::vector<QString> copies;
};

TEST_F(SecureFieldBoxTest, ButtonsAppearWithTextAndTheHideButtonOutlivesAClearedText) {
    start(Outcome::approved);
    EXPECT_TRUE(box->revealButton()->isHidden());
    EXPECT_TRUE(box->copyButton()->isHidden());
    type(QStringLiteral("s"));
    EXPECT_FALSE(box->revealButton()->isHidden());
    EXPECT_FALSE(box->copyButton()->isHidden());

    box->toggleReveal();
    ASSERT_TRUE(answered());
    ASSERT_TRUE(box->isRevealed());
    EXPECT_EQ(box->lineEdit()->echoMode(), QLineEdit::Normal);
    // Removes the single character typed, which leaves a revealed box without text. There is
    // nothing to copy then, but the reveal can still be undone.
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(box->revealButton()->isHidden()) << "a revealed box can still be hidden";
    EXPECT_EQ(box->revealButton()->symbol(), QStringLiteral("eye.slash"));
    EXPECT_TRUE(box->copyButton()->isHidden());
    // Hiding takes effect within the call, so there is no answer to wait for. With no text and
    // nothing revealed, the button goes as well.
    box->toggleReveal();
    EXPECT_FALSE(box->isRevealed());
    EXPECT_EQ(box->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(box->revealButton()->isHidden());
}

TEST_F(SecureFieldBoxTest, ARefusedPromptRevealsAndCopiesNothingAndOnlyDisablesWhileAsking) {
    start(Outcome::refused);
    type(QStringLiteral("hunter2"));

    box->toggleReveal();
    // Both buttons are blocked as soon as the prompt starts, which keeps a second request from
    // being clicked in while the first is open.
    EXPECT_TRUE(box->isAuthenticating());
    EXPECT_FALSE(box->revealButton()->isEnabled());
    EXPECT_FALSE(box->copyButton()->isEnabled());
    ASSERT_TRUE(answered());
    EXPECT_FALSE(box->isRevealed());
    EXPECT_TRUE(box->revealButton()->isEnabled());
    EXPECT_TRUE(box->copyButton()->isEnabled());

    box->copy();
    ASSERT_TRUE(answered());
    EXPECT_TRUE(copies.empty());
    EXPECT_FALSE(box->justCopied());
    // A refusal isn't remembered: reveal and copy each asked once.
    EXPECT_EQ(prompts(), 2);
}

TEST_F(SecureFieldBoxTest, AGuardedCopyCopiesTheTextOfTheClickAndDoesNotReveal) {
    start(Outcome::approved);
    type(QStringLiteral("first"));
    // The text "first" is taken now, though it reaches onCopy after the approval. The field holds
    // "first-more" by then.
    box->copy();
    // Edited while the prompt is up: the copy keeps what was there at the click.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("-more"));
    ASSERT_TRUE(answered());
    EXPECT_EQ(copies, std::vector<QString>{QStringLiteral("first")});
    // Approval for a copy is no approval to show the text.
    EXPECT_FALSE(box->isRevealed());
    EXPECT_TRUE(box->justCopied());
    EXPECT_EQ(box->copyButton()->symbol(), QStringLiteral("checkmark"));
}

TEST_F(SecureFieldBoxTest, ARevealedBoxCopiesWithoutAskingAndHidingNeverAsks) {
    start(Outcome::approved);
    type(QStringLiteral("secret"));
    box->toggleReveal();
    ASSERT_TRUE(answered());
    ASSERT_EQ(prompts(), 1);
    box->copy();
    // Checked without a wait: with the text already revealed, the copy is made within the call.
    EXPECT_EQ(copies.size(), 1u);
    box->toggleReveal();
    EXPECT_FALSE(box->isRevealed());
    // The one prompt is the first reveal's; neither the copy nor the hiding added another.
    EXPECT_EQ(prompts(), 1);
}

TEST_F(SecureFieldBoxTest, TheFirstCopysResetEndsTheCopiedStateOfALaterCopy) {
    start(Outcome::approved);
    type(QStringLiteral("secret"));
    box->toggleReveal();
    ASSERT_TRUE(answered());
    box->copy();
    // The copies are made at 0 and 1000 ms. The first one's reset falls at 1500 ms and ends the
    // state, though the second copy is just 500 ms old.
    harness.advance(1000ms);
    box->copy();
    EXPECT_TRUE(box->justCopied());
    harness.advance(500ms);
    EXPECT_FALSE(box->justCopied()) << "1.5 s after the first copy";
    EXPECT_EQ(box->copyButton()->symbol(), QStringLiteral("doc.on.doc"));
    // Now 2500 ms, when the second copy's own reset would be due. It must leave the ended state
    // alone.
    harness.advance(1000ms);
    EXPECT_FALSE(box->justCopied());
}

TEST_F(SecureFieldBoxTest, ABoxShownAnewStartsHidden) {
    start(Outcome::approved);
    type(QStringLiteral("secret"));
    box->toggleReveal();
    ASSERT_TRUE(answered());
    // Hiding the widget takes the reveal away, so a page that is left and opened again doesn't
    // show the secret.
    box->hide();
    box->show();
    EXPECT_FALSE(box->isRevealed());
    EXPECT_EQ(box->lineEdit()->echoMode(), QLineEdit::Password);
}

TEST(SettingsVaultBindingTest, TypingKeepsFocusAndCursorAcrossTheStoresPublishes) {
    StoreHarness harness;
    AppStore& store = harness.start();
    QWidget window;
    // A second place for the focus to go, so that losing it during a publish would be noticed.
    auto* other = new QLineEdit(&window);
    auto* field = new SettingsTextFieldBox(QStringLiteral("URL"), &window);
    field->move(0, 40);
    field->resize(300, 30);
    // The first function reads the shown text from the vault and the second writes typed text
    // back. Each edit thus comes round again as a publish, which must not disturb the field being
    // typed in.
    bindVaultText(
        *field, store, [](const VaultData& vault) { return vault.syncConfig.url; },
        [](VaultData& vault, const std::string& text) { vault.syncConfig.url = text; }, false);
    window.show();
    // A widget has the keyboard focus only while its window is the active one.
    QApplication::setActiveWindow(&window);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(field->isFocused()) << "a click on the box's padding focuses the field";

    QTest::keyClicks(field->lineEdit(), QStringLiteral("https://dav.example"));
    harness.advance(100ms);
    EXPECT_EQ(store.vault().syncConfig.url, "https://dav.example");
    // The 19 characters were typed within one debounce period, so they share a single save.
    EXPECT_EQ(harness.storage->saveCount(), 1) << "one save for the burst";
    // Typing in the middle, with a publish of another change in between.
    field->lineEdit()->setCursorPosition(8);
    QTest::keyClicks(field->lineEdit(), QStringLiteral("my."));
    store.editVault([](VaultData& vault) { vault.syncConfig.username = "ann"; });
    QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
    harness.advance(100ms);
    EXPECT_EQ(store.vault().syncConfig.url, "https://my.xdav.example");
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(other->hasFocus());
    EXPECT_EQ(field->lineEdit()->cursorPosition(), 12);

    // A change from elsewhere shows in the field.
    store.editVault([](VaultData& vault) { vault.syncConfig.url = "http://other"; });
    // Read without a wait, as the publish reaches the field within editVault().
    EXPECT_EQ(field->text(), QStringLiteral("http://other"));
}

} // namespace
} // namespace tovrin

namespace tovrin {
namespace {

// Follows the strip through reveal, hiding and reduced motion by setting the animation to its
// start, middle and end.
TEST(MailAccountRowTest, ThePasswordStripComesDownFromTheTopEdgeAndLeavesWithoutThePassword) {
    QWidget window;
    auto* row = new MailAccountRow("a", &window);
    row->resize(520, 140);
    window.resize(520, 140);
    window.show();
    ImapAccount account;
    account.id = "a";
    account.username = "me@example.com";
    account.host = "imap.example.com";
    account.password = "app-password";
    const L10n english(AppLanguage::en);
    const Motion spring = Motion::spring(0.22, 0.84);
    // A spring isn't halfway when half its time is over, so the expected progress is computed from
    // the same curve and for the same moment that is sought below.
    const qreal half = Motion::springValue(spring.durationMs() / 2 / 1000.0, 0.22, 0.84);
    FadeMoveTransition& strip = *row->stripTransition();
    // The strip moves by the transform of its graphics effect, so the offset is read from there.
    const auto drawnAt = [&] {
        return static_cast<MotionEffect*>(row->passwordStrip()->graphicsEffect())->transform().dy();
    };

    row->present(account, {.revealed = true}, english);
    testing::seekMotions(window, 0);
    EXPECT_EQ(strip.progress(), 0);
    const qreal height = row->passwordStrip()->sizeHint().height();
    EXPECT_NEAR(drawnAt(), -height, 1e-6);
    testing::seekMotions(window, spring.durationMs() / 2);
    EXPECT_NEAR(strip.progress(), half, 2e-3);
    // The offset shrinks as progress grows: with a height of 40 and a progress of 0.75, the strip
    // would be drawn 10 above its place.
    EXPECT_NEAR(drawnAt(), -height * (1 - half), 0.01);
    testing::seekMotions(window, spring.durationMs());
    EXPECT_EQ(strip.progress(), 1);
    EXPECT_EQ(row->passwordText()->text(), QStringLiteral("app-password"));

    row->present(account, {.revealed = false}, english);
    // Checked before the animation moves: the password leaves the label at once, while the empty
    // strip is still sliding away.
    EXPECT_EQ(row->passwordText()->text(), QString()) << "gone before the strip";
    EXPECT_TRUE(row->passwordStrip()->isVisibleTo(row));
    testing::seekMotions(window, spring.durationMs() / 2);
    // The way back uses the same curve, so progress at half time is what remains of it.
    EXPECT_NEAR(strip.progress(), 1 - half, 2e-3);
    testing::seekMotions(window, spring.durationMs());
    EXPECT_FALSE(row->passwordStrip()->isVisibleTo(row));

    Motion::setReduced(true);
    row->present(account, {.revealed = true}, english);
    // With reduced motion the strip is at its end within present(), with no seeking.
    EXPECT_EQ(strip.progress(), 1);
    EXPECT_TRUE(row->passwordStrip()->isVisibleTo(row));
    // The setting is shared by the whole process and has to be put back for the tests that follow.
    Motion::setReduced(false);
}

} // namespace
} // namespace tovrin
