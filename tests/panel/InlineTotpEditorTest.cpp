/*
 * Drives the 2FA editor through the panel, covering the ways an entry gets in: typed fields, a
 * pasted otpauth link, a migration link with several entries, and the edit of a stored item. After
 * Save, the tests compare the vault, the toast and the closed editor, or else the error and the
 * untouched form. Further tests cover the owner check before a secret is shown or copied,
 * scrolling to an error, and the scan buttons, which close the form.
 */
#include "DesignSystem/OtpPrimaryPillButton.hpp"
#include "DesignSystem/OtpSecondaryPillButton.hpp"
#include "EditorFixture.hpp"
#include "panel/EditorChipGroup.hpp"
#include "panel/EditorIconButton.hpp"
#include "panel/EditorLineEdit.hpp"
#include "panel/EditorSecretField.hpp"
#include "totp/TypedSecrets.hpp"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tovrin::testing {
namespace {

using namespace std::chrono_literals;

// Two TOTP entries, "Example:alice@example.com" (JBSWY3DPEHPK3PXP) and
// "ACME:bob" (MFRGGZDFMZTWQ2LK), as an authenticator app exports them.
constexpr const char* migrationLink =
    "otpauth-migration://offline?data=Ci4KCkhlbGxvId6tvu8SEWFsaWNlQGV4YW1wbGUuY29tGgdFeGFtcGxlIAEo"
    "ATACCh0KCmFiY2RlZmdoaWoSA2JvYhoEQUNNRSABKAEwAg%3D%3D";

class InlineTotpEditorTest : public ::testing::Test {
protected:
    // Starts the panel too, so it is called once per test; later editors in the same test come
    // from panel.openTotpEditor. Without an item the editor adds, with one it edits.
    InlineTotpEditorView* open(VaultData vault = englishVault(),
                               std::optional<TotpItem> item = std::nullopt) {
        panel.startEditors(std::move(vault));
        return panel.openTotpEditor(std::move(item));
    }
    // Goes through the fixture's click, so the panel has settled before the next step.
    void chooseChip(EditorChipGroup* group, int index) { panel.click(group->chip(index)); }
    // The toast once the save that carries the change has run.
    std::string toast() {
        // Saving is debounced, so its delay must pass first. Without a toast the result is an
        // empty string, which fails the comparison with the expected text.
        panel.advance(AppStore::saveDebounce);
        return panel.store().toastMessage().value_or("");
    }

    EditorFixture panel;
};

TEST_F(InlineTotpEditorTest, AddsAnItemFromTypedFields) {
    auto* editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title()->text(), "Add 2FA");
    ASSERT_NE(editor->scanButton(), nullptr);
    // A new secret has nothing stored to protect: it is typed in plain sight, without buttons to
    // reveal or copy it.
    EXPECT_FALSE(editor->secretField()->revealButton()->isVisible());
    EXPECT_FALSE(editor->secretField()->copyButton()->isVisible());
    EXPECT_EQ(editor->secretField()->edit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(editor->digitsChips()->selectedIndex(), 0);
    EXPECT_EQ(editor->digitsChips()->label(1), "8d");

    // The outer spaces are trimmed on Save. The account is left empty, which is allowed.
    typeKeys(editor->issuerField(), "  GitHub  ");
    typeKeys(editor->secretField()->edit(), "jbsw y3dp-ehpk 3pxp");
    // The second chip of each group stands for 8 digits, 60 seconds and SHA-256, as the stored
    // item shows below.
    chooseChip(editor->digitsChips(), 1);
    chooseChip(editor->periodChips(), 1);
    chooseChip(editor->algorithmChips(), 1);
    panel.click(editor->saveButton());

    ASSERT_EQ(panel.store().vault().totps.size(), 1u);
    const TotpItem& item = panel.store().vault().totps[0];
    EXPECT_EQ(item.issuer, "GitHub");
    EXPECT_EQ(item.account, "");
    EXPECT_EQ(item.secret, "JBFHX9CSUMMI2IFV");
    EXPECT_EQ(item.digits, 8);
    EXPECT_EQ(item.period, 60);
    EXPECT_EQ(item.algorithm, TotpAlgorithm::sha256);
    EXPECT_FALSE(item.favorite);
    EXPECT_TRUE(item.tags.empty());
    // Read before toast() advances the time.
    EXPECT_EQ(item.createdAt, panel.store().now());
    EXPECT_EQ(item.id.size(), 36u);
    // The id must equal its own lower-case form, so a UUID written in capitals would fail.
    EXPECT_EQ(QString::fromStdString(item.id), QString::fromStdString(item.id).toLower());
    EXPECT_EQ(panel.store().selectedTab(), MainTab::totp);
    EXPECT_TRUE(panel.store().activeModal().isNone());
    EXPECT_EQ(panel.shownEditor(), nullptr);
    EXPECT_EQ(toast(), "Added GitHub");
}

TEST_F(InlineTotpEditorTest, AnEmptyServiceIsSavedAsTwoFaInChinese) {
    VaultData vault = englishVault();
    // The language is taken from the vault at the start, so it is set before the panel opens.
    vault.settings.language = AppLanguage::zh;
    auto* editor = open(vault);
    EXPECT_EQ(editor->title()->text(), "添加 2FA");
    EXPECT_EQ(editor->digitsChips()->label(0), "6 位");
    // The service stays empty, and Save fills in "2FA" for it. The secret is accepted as it is: 8
    // Base32 characters carry 40 bits, exactly 5 bytes.
    typeKeys(editor->accountField(), "alice");
    typeKeys(editor->secretField()->edit(), "MFRGGZDF");
    panel.click(editor->saveButton());
    ASSERT_EQ(panel.store().vault().totps.size(), 1u);
    EXPECT_EQ(panel.store().vault().totps[0].issuer, "2FA");
    EXPECT_EQ(panel.store().vault().totps[0].account, "alice");
    EXPECT_EQ(toast(), "已添加 2FA");
}

TEST_F(InlineTotpEditorTest, APastedUriFillsTheFormAndClearsTheError) {
    auto* editor = open();
    // Saving the empty form first puts an error on it, so the test can see which later steps clear
    // it and which leave it.
    panel.click(editor->saveButton());
    ASSERT_EQ(editor->errorText(), "Invalid Base32 secret");

    // A URI that does not read fills nothing and says why under the field.
    paste(editor->uriField(), "otpauth://hotp/ACME:bob?secret=JBFHX9CSUMMI2IFV");
    EXPECT_EQ(editor->issuerField()->text(), "");
    EXPECT_EQ(editor->uriErrorRow()->text(),
              "Invalid otpauth URI: only TOTP is supported (got hotp)");
    EXPECT_TRUE(editor->uriErrorRow()->isVisible());
    // A link that can't be read has its own row for the reason; the error of the failed Save stays
    // as it was.
    EXPECT_EQ(editor->errorText(), "Invalid Base32 secret");
    editor->uriField()->clear();
    EXPECT_FALSE(editor->uriErrorRow()->isVisible());
    // The scheme and type are right this time, but the digit 1 isn't in the Base32 alphabet, so
    // the link is refused for its secret.
    paste(editor->uriField(), "otpauth://totp/x?secret=MFRG1");
    EXPECT_EQ(editor->uriErrorRow()->text(), "Invalid Base32 secret");
    editor->uriField()->clear();

    // The link is untidy on purpose: outer blanks, a scheme in capitals and a lower-case secret
    // must not matter. The issuer parameter "ACME Corp" wins over the label's "ACME", and %40 and
    // %20 are decoded to "@" and a space.
    paste(editor->uriField(), "  OTPAUTH://totp/ACME:bob%40example.com?secret=mfrggzdfmztwq2lk"
                              "&issuer=ACME%20Corp&digits=8&period=60&algorithm=SHA512\n");
    EXPECT_EQ(editor->issuerField()->text(), "ACME Corp");
    EXPECT_EQ(editor->accountField()->text(), "bob@example.com");
    EXPECT_EQ(editor->secretField()->edit()->text(), "MFRGGZDFMZTWQ2LK");
    // digits=8 and period=60 select the second chips, SHA512 the third one.
    EXPECT_EQ(editor->digitsChips()->selectedIndex(), 1);
    EXPECT_EQ(editor->periodChips()->selectedIndex(), 1);
    EXPECT_EQ(editor->algorithmChips()->selectedIndex(), 2);
    // A link that fills the form also removes the error left by the failed Save at the start.
    EXPECT_EQ(editor->errorText(), "");
    EXPECT_FALSE(editor->errorRow()->isVisible());
    EXPECT_FALSE(editor->uriErrorRow()->isVisible());

    panel.click(editor->saveButton());
    ASSERT_EQ(panel.store().vault().totps.size(), 1u);
    const TotpItem& item = panel.store().vault().totps[0];
    EXPECT_EQ(item.issuer, "ACME Corp");
    EXPECT_EQ(item.account, "bob@example.com");
    EXPECT_EQ(item.algorithm, TotpAlgorithm::sha512);
    EXPECT_EQ(toast(), "Added ACME Corp");
}

TEST_F(InlineTotpEditorTest, AMigrationLinkImportsTheEntriesNotYetStored) {
    VaultData vault = englishVault();
    vault.totps.push_back(makeTotp("stored", "Example")); // JBSWY3DPEHPK3PXP already
    auto* editor = open(vault);
    // Something is typed first to show that a migration link, unlike a single otpauth link, leaves
    // the fields alone. The typed service isn't used for the import either.
    typeKeys(editor->issuerField(), "ignored");
    paste(editor->uriField(), migrationLink);
    EXPECT_EQ(editor->issuerField()->text(), "ignored");
    panel.click(editor->saveButton());

    const auto& totps = panel.store().vault().totps;
    // The vault held one entry and the link carries two, one of them present already: 1 + 2 - 1 =
    // 2. The old entry keeps its id and place, and the new one follows it.
    ASSERT_EQ(totps.size(), 2u);
    EXPECT_EQ(totps[0].id, "stored");
    EXPECT_EQ(totps[1].issuer, "ACME");
    EXPECT_EQ(totps[1].account, "bob");
    EXPECT_EQ(totps[1].secret, "MFRGGZDFMZTWQ2LK");
    EXPECT_TRUE(panel.store().activeModal().isNone());
    EXPECT_EQ(toast(), "Imported 1 2FA items");

    // Everything present already: nothing added, and the editor still closes.
    editor = panel.openTotpEditor();
    paste(editor->uriField(), migrationLink);
    panel.click(editor->saveButton());
    EXPECT_EQ(panel.store().vault().totps.size(), 2u);
    EXPECT_TRUE(panel.store().activeModal().isNone());
    EXPECT_EQ(toast(), "Imported 0 2FA items");
}

TEST_F(InlineTotpEditorTest, EveryFailedSaveSaysWhyAndKeepsTheForm) {
    // A refused form: `name` labels the case in failure messages, `uri` and `secret` are pasted
    // into their fields, and `message` is the exact error expected.
    struct Case {
        const char* name;
        const char* uri;
        const char* secret;
        const char* message;
    };
    // One Base32 letter carries 5 bits, less than a byte, and "0189-!? 8" has no Base32 character
    // at all. The migration rows pair a broken link with a usable secret: Save must report the
    // link and not fall back to the secret. "CgNhY" has 5 characters, a length that Base64 can't
    // have, as one character is left over after a group of four.
    const Case cases[] = {
        {"empty secret", "", "", "Invalid Base32 secret"},
        {"one Base32 letter", "", "a", "Invalid Base32 secret"},
        {"only dropped characters", "", "0189-!? 8", "Invalid Base32 secret"},
        {"migration link without data", "otpauth-migration://offline", "JBSWY3DP",
         "Could not read the Google Authenticator migration link: missing data parameter"},
        {"migration link with damaged Base64", "otpauth-migration://offline?data=CgNhY", "JBSWY3DP",
         "Could not read the Google Authenticator migration link: Base64 decoding failed"},
    };
    panel.startEditors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* editor = panel.openTotpEditor();
        ASSERT_NE(editor, nullptr);
        typeKeys(editor->issuerField(), "GitHub");
        // An empty link inserts nothing, so the first three cases test the secret alone.
        paste(editor->uriField(), c.uri);
        paste(editor->secretField()->edit(), c.secret);
        panel.click(editor->saveButton());
        EXPECT_EQ(editor->errorText().toStdString(), c.message);
        EXPECT_TRUE(editor->errorRow()->isVisible());
        // The same pointer shows that the form stayed open and wasn't built anew.
        EXPECT_EQ(panel.shownEditor(), editor);
        EXPECT_EQ(editor->issuerField()->text(), "GitHub");
        // The field keeps the text exactly as pasted, including the characters that don't count as
        // Base32, so the user can correct it.
        EXPECT_EQ(editor->secretField()->edit()->text(), c.secret);
        EXPECT_TRUE(panel.store().vault().totps.empty());
        editor->cancel();
    }
    // Cancel stored nothing, and the next editor starts empty.
    auto* editor = panel.openTotpEditor();
    EXPECT_EQ(editor->issuerField()->text(), "");
    EXPECT_EQ(editor->errorText(), "");
    // Nothing was written to storage over the whole series of refusals and cancels.
    EXPECT_EQ(panel.harness.storage->saveCount(), 0);
}

TEST_F(InlineTotpEditorTest, AFailedSaveScrollsItsErrorIntoView) {
    auto* editor = open();
    auto* scroll = panel.view().findChild<QScrollArea*>("formScroll");
    ASSERT_NE(scroll, nullptr);
    // Starts at the top, so the error row has to be brought into view by the failed Save and not
    // by an earlier scroll position.
    scroll->verticalScrollBar()->setValue(0);
    typeKeys(editor->issuerField(), "GitHub");
    typeKeys(editor->secretField()->edit(), "ABC1890!!");
    panel.click(editor->saveButton());
    // The row's position is only measured once the panel has settled after the scroll.
    panel.settle();
    ASSERT_EQ(editor->errorText(), "Invalid Base32 secret");
    // Maps the row's corner into the viewport's coordinates. The whole rectangle has to fit: in a
    // viewport 300 high, a row at y = 290 with a height of 20 would fail.
    const QRect row(editor->errorRow()->mapTo(scroll->viewport(), QPoint(0, 0)),
                    editor->errorRow()->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(row))
        << row.y() << "+" << row.height() << " in " << scroll->viewport()->height();
}

TEST_F(InlineTotpEditorTest, SecretsAreStoredAsTypedOrRefused) {
    panel.startEditors();
    for (const TypedSecret& c : typedSecrets()) {
        SCOPED_TRACE(c.name);
        // Accepted cases add to the same vault, so each is judged by the growth in size and by the
        // last entry.
        const std::size_t before = panel.store().vault().totps.size();
        auto* editor = panel.openTotpEditor();
        ASSERT_NE(editor, nullptr);
        typeKeys(editor->issuerField(), QString::fromUtf8(c.name));
        typeKeys(editor->secretField()->edit(), QString::fromStdString(c.typed));
        panel.click(editor->saveButton());
        const auto& totps = panel.store().vault().totps;
        // A case without an expected secret must be refused: the vault keeps its size and the
        // field its text. Only then is the form still open and in need of a cancel.
        if (c.stored) {
            ASSERT_EQ(totps.size(), before + 1);
            EXPECT_EQ(totps.back().secret, *c.stored);
        } else {
            EXPECT_EQ(totps.size(), before);
            EXPECT_EQ(editor->errorText(), "Invalid Base32 secret");
            EXPECT_EQ(editor->secretField()->edit()->text(), QString::fromStdString(c.typed));
            editor->cancel();
        }
    }
}

TEST_F(InlineTotpEditorTest, EditingKeepsIdentityPinTagsAndCreationTime) {
    VaultData vault = englishVault();
    // Seven digits and a period of 45 seconds match none of the chips, which is what the
    // selections of -1 below rely on.
    TotpItem stored = makeTotp("t1", "GitLab", "me", 7, true);
    stored.period = 45;
    stored.tags = {"work"};
    // The vault and the editor get the same item, so Save finds the entry by its id and replaces
    // it instead of adding another.
    vault.totps.push_back(stored);
    auto* editor = open(vault, stored);
    EXPECT_EQ(editor->title()->text(), "Edit 2FA");
    // Scanning and pasting a link belong to adding only: when editing, these widgets aren't hidden
    // but null, so callers must check before using them.
    EXPECT_EQ(editor->scanButton(), nullptr);
    EXPECT_EQ(editor->uriField(), nullptr);
    EXPECT_EQ(editor->issuerField()->text(), "GitLab");
    EXPECT_EQ(editor->secretField()->edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor->digitsChips()->selectedIndex(), -1);
    EXPECT_EQ(editor->periodChips()->selectedIndex(), -1);

    // Lets time pass, so that a renewed creation time would differ from the stored one while the
    // update time has to match the current time.
    panel.advance(5s);
    // The selection makes the first key press replace "GitLab" instead of adding to it.
    editor->issuerField()->selectAll();
    typeKeys(editor->issuerField(), "GitLab EE");
    panel.click(editor->saveButton());

    ASSERT_EQ(panel.store().vault().totps.size(), 1u);
    const TotpItem& item = panel.store().vault().totps[0];
    EXPECT_EQ(item.id, "t1");
    EXPECT_EQ(item.issuer, "GitLab EE");
    EXPECT_TRUE(item.favorite);
    EXPECT_EQ(item.tags, std::vector<std::string>{"work"});
    EXPECT_EQ(item.createdAt, stored.createdAt);
    EXPECT_EQ(item.updatedAt, panel.store().now());
    // No chip was chosen, so Save must keep the unusual values and not fall back to a default.
    EXPECT_EQ(item.digits, 7);
    EXPECT_EQ(item.period, 45);
    EXPECT_EQ(toast(), "Updated GitLab EE");
}

TEST_F(InlineTotpEditorTest, EachOpeningOfTheEditorIsANewForm) {
    VaultData vault = englishVault();
    vault.totps = {makeTotp("a", "Alpha"), makeTotp("b", "Beta")};
    panel.startEditors(vault);
    auto* first = panel.openTotpEditor(vault.totps[0]);
    // Typed but never saved, so this text must be lost once the other editor opens.
    typeKeys(first->accountField(), "typed for Alpha");
    // Edit of another item straight from the first: nothing of Alpha's form
    // may reach Beta.
    auto* second = panel.openTotpEditor(vault.totps[1]);
    ASSERT_NE(second, nullptr);
    // Only the address of the first editor is compared; it isn't used any more after the second
    // has opened.
    EXPECT_NE(static_cast<QWidget*>(second), static_cast<QWidget*>(first));
    EXPECT_EQ(second->issuerField()->text(), "Beta");
    EXPECT_EQ(second->accountField()->text(), "");
    // Saving Beta would store Alpha's text in the wrong entry if the form had been reused.
    panel.click(second->saveButton());
    EXPECT_EQ(panel.store().vault().totps[0].account, "");
    EXPECT_EQ(panel.store().vault().totps[1].account, "");
}

TEST_F(InlineTotpEditorTest, RevealAndCopyAskTheDeviceOwnerFirst) {
    VaultData vault = englishVault();
    vault.totps.push_back(makeTotp("t1", "GitLab"));
    auto* editor = open(vault, vault.totps[0]);
    EditorSecretField* secret = editor->secretField();
    ASSERT_TRUE(secret->copyButton()->isVisible());

    panel.click(secret->revealButton());
    // The answer to the owner check arrives through the event loop, so the reveal has to be waited
    // for.
    ASSERT_TRUE(panel.waitUntil([&] { return editor->isSecretRevealed(); }));
    EXPECT_EQ(secret->edit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(panel.authenticator->promptedPurposes(),
              std::vector{OwnerCheckPurpose::revealSecret});
    // Hiding the secret again needs no consent and takes effect at once.
    panel.click(secret->revealButton());
    EXPECT_FALSE(editor->isSecretRevealed());

    // Within the grace period the copy asks nothing and copies what the
    // field holds now, as typed.
    secret->edit()->setText("jbsw y3dp");
    panel.click(secret->copyButton());
    ASSERT_TRUE(panel.waitUntil([&] { return panel.clipboard->text().has_value(); }));
    EXPECT_EQ(panel.clipboard->text(), "jbsw y3dp");
    // Still the one prompt from the reveal, so the copy was covered by it.
    EXPECT_EQ(panel.authenticator->promptedPurposes().size(), 1u);

    // With an empty field there is nothing to copy, so the button goes away.
    secret->edit()->clear();
    EXPECT_FALSE(secret->copyButton()->isVisible());
}

// A plain TEST, because the authenticator's answer is given to the fixture's constructor and the
// shared test class builds its panel with the default one.
TEST(InlineTotpEditorRefusalTest, ARefusedPromptRevealsAndCopiesNothing) {
    EditorFixture panel(OwnerCheckOutcome::refused);
    VaultData vault = englishVault();
    vault.totps.push_back(makeTotp("t1", "GitLab"));
    panel.startEditors(vault);
    auto* editor = panel.openTotpEditor(vault.totps[0]);
    // Both clicks must prompt: a refusal opens no grace period for the next request.
    panel.click(editor->secretField()->copyButton());
    panel.click(editor->secretField()->revealButton());
    ASSERT_TRUE(
        panel.waitUntil([&] { return panel.authenticator->promptedPurposes().size() == 2; }));
    // The prompts are only known to have been asked at this point. Settling lets the refusals
    // arrive, so the checks below don't pass merely by being early.
    panel.settle();
    EXPECT_FALSE(editor->isSecretRevealed());
    EXPECT_EQ(panel.clipboard->writeCount(), 0);
    EXPECT_EQ(editor->errorText(), "");
}

TEST_F(InlineTotpEditorTest, ChineseTextArrivesWhole) {
    auto* editor = open();
    // The composed "zhong" must be gone from the field once the word is committed; the account
    // below arrives by plain key events instead.
    commitThroughInputMethod(editor->issuerField(), "谷歌");
    typeKeys(editor->accountField(), "工作账号");
    typeKeys(editor->secretField()->edit(), "MFRGGZDF");
    // Checked in the fields first and in the vault later, which separates a fault of input from
    // one of saving.
    EXPECT_EQ(editor->issuerField()->text(), "谷歌");
    EXPECT_EQ(editor->accountField()->text(), "工作账号");
    panel.click(editor->saveButton());
    ASSERT_EQ(panel.store().vault().totps.size(), 1u);
    EXPECT_EQ(panel.store().vault().totps[0].issuer, "谷歌");
    EXPECT_EQ(panel.store().vault().totps[0].account, "工作账号");
    EXPECT_EQ(toast(), "Added 谷歌");
}

TEST_F(InlineTotpEditorTest, ScanningClosesTheEditorFirst) {
    auto* editor = open();
    typeKeys(editor->issuerField(), "dropped");
    // Reading from the clipboard closes the form without saving: the typed service is dropped and
    // no entry is added.
    panel.click(editor->clipboardButton());
    EXPECT_TRUE(panel.store().activeModal().isNone());
    EXPECT_TRUE(panel.store().vault().totps.empty());
    // The pointer is replaced because the first editor has been closed; the new form must not show
    // "dropped".
    editor = panel.openTotpEditor();
    EXPECT_EQ(editor->issuerField()->text(), "");
    panel.click(editor->scanButton());
    EXPECT_TRUE(panel.store().activeModal().isNone());
}

} // namespace
} // namespace tovrin::testing
