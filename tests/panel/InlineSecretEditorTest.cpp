/*
 * Drives the credential editor through the panel and checks what reaches the vault. A test opens
 * an editor for a kind of credential, fills its fields, presses Save, and then reads the stored
 * item, the error text or the toast. Time moves when a test advances it, and owner checks are
 * answered by the fixture's authenticator, so prompts can be counted. Results of a reveal or copy
 * that needs consent arrive later and are waited for.
 */
#include "DesignSystem/OtpPrimaryPillButton.hpp"
#include "EditorFixture.hpp"
#include "panel/EditorChipGroup.hpp"
#include "panel/EditorIconButton.hpp"
#include "panel/EditorLineEdit.hpp"
#include "panel/EditorSecretField.hpp"
#include "totp/TypedSecrets.hpp"

#include <gtest/gtest.h>

namespace tovrin::testing {
namespace {

using namespace std::chrono_literals;

// Positions of the two kinds in the kind segment, used to click its chips and to compare its
// selection. They must follow the order in which the editor lists the kinds.
constexpr int kvIndex = 0;
constexpr int loginIndex = 1;

class InlineSecretEditorTest : public ::testing::Test {
protected:
    // Starts the panel as well as the editor, so a test calls it once and opens further editors
    // through panel.openSecretEditor.
    InlineSecretEditorView* open(CredentialKind kind, std::optional<SecretItem> item = std::nullopt,
                                 VaultData vault = englishVault()) {
        panel.startEditors(std::move(vault));
        return panel.openSecretEditor(std::move(item), kind);
    }
    // The toast once the save that carries the change has run.
    std::string toast() {
        // Saving is debounced, so the delay has to pass before the toast is read. A missing toast
        // becomes an empty string and fails the comparison instead of throwing.
        panel.advance(AppStore::saveDebounce);
        return panel.store().toastMessage().value_or("");
    }
    const SecretItem& onlySecret() {
        // An ASSERT can't be used in a function that returns a value. If the vault is empty, at(0)
        // throws and the test fails there instead of reading past the end.
        EXPECT_EQ(panel.store().vault().secrets.size(), 1u);
        return panel.store().vault().secrets.at(0);
    }

    EditorFixture panel;
};

TEST_F(InlineSecretEditorTest, AddsAKeyValueSecret) {
    auto* editor = open(CredentialKind::kv);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title()->text(), "Add Credential");
    EXPECT_EQ(editor->kindSegment()->selectedIndex(), kvIndex);
    EXPECT_EQ(editor->policyChips()->selectedIndex(), 0);
    // A key-value secret has no username or TOTP secret, so those fields exist but are hidden.
    EXPECT_FALSE(editor->usernameField()->isVisible());
    EXPECT_FALSE(editor->totpField()->isVisible());
    EXPECT_EQ(editor->nameField()->placeholderText(), "OPENAI_API_KEY");
    EXPECT_EQ(editor->valueField()->edit()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(editor->valueField()->copyButton()->isVisible());

    // The spaces show which fields are trimmed: the name loses them, while the value and the note
    // are stored exactly as typed, since spaces can be part of a secret.
    typeKeys(editor->nameField(), "  OPENAI_API_KEY ");
    typeKeys(editor->valueField()->edit(), "  sk-1 ");
    typeKeys(editor->noteField(), " for the agent ");
    // The policy chips start at index 0; index 2 is `allow`, and index 1 is `prompt` in the login
    // test below.
    panel.click(editor->policyChips()->chip(2));
    EXPECT_EQ(editor->aiPolicy(), AiAccessPolicy::allow);
    panel.click(editor->saveButton());

    const SecretItem& item = onlySecret();
    EXPECT_EQ(item.kind, CredentialKind::kv);
    EXPECT_EQ(item.name, "OPENAI_API_KEY");
    EXPECT_EQ(item.value, "  sk-1 ");
    EXPECT_EQ(item.note, " for the agent ");
    EXPECT_EQ(item.aiPolicy, AiAccessPolicy::allow);
    EXPECT_EQ(item.domain, "");
    EXPECT_EQ(item.totpSecret, "");
    // 36 characters is the length of a UUID in text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(item.id.size(), 36u);
    // Compared before toast() is called, because that advances the time.
    EXPECT_EQ(item.createdAt, panel.store().now());
    EXPECT_EQ(panel.store().selectedTab(), MainTab::secrets);
    EXPECT_TRUE(panel.store().activeModal().isNone());
    EXPECT_EQ(toast(), "Saved OPENAI_API_KEY");
}

TEST_F(InlineSecretEditorTest, AddsALoginWithItsTotpSecret) {
    auto* editor = open(CredentialKind::login);
    EXPECT_EQ(editor->kindSegment()->selectedIndex(), loginIndex);
    EXPECT_EQ(editor->kindSegment()->label(loginIndex), "Login");
    EXPECT_TRUE(editor->usernameField()->isVisible());
    EXPECT_EQ(editor->nameField()->placeholderText(), "github-work");

    typeKeys(editor->nameField(), "github-work");
    typeKeys(editor->domainField(), " github.com ");
    typeKeys(editor->usernameField(), " me@example.com ");
    typeKeys(editor->valueField()->edit(), "hunter2");
    // Spaces and the hyphen are dropped and the letters upper-cased, which leaves the 16
    // characters JBSWY3DPEHPK3PXP. The domain and username lose their outer spaces, too.
    typeKeys(editor->totpField(), "jbsw y3dp-ehpk 3pxp");
    panel.click(editor->policyChips()->chip(1));
    panel.click(editor->saveButton());

    const SecretItem& item = onlySecret();
    EXPECT_EQ(item.kind, CredentialKind::login);
    EXPECT_EQ(item.domain, "github.com");
    EXPECT_EQ(item.username, "me@example.com");
    EXPECT_EQ(item.value, "hunter2");
    EXPECT_EQ(item.totpSecret, "JBFHX9CSUMMI2IFV");
    EXPECT_EQ(item.aiPolicy, AiAccessPolicy::prompt);
    EXPECT_EQ(toast(), "Saved github-work");
}

TEST_F(InlineSecretEditorTest, SwitchingTheKindKeepsTheTextsAndStoresOnlyTheChosenOnes) {
    auto* editor = open(CredentialKind::login);
    typeKeys(editor->nameField(), "api");
    typeKeys(editor->domainField(), "example.com");
    typeKeys(editor->usernameField(), "me");
    typeKeys(editor->totpField(), "JBSWY3DP");
    // The password is still empty, so this Save fails on purpose: the switch of kind below then
    // has an error to clear.
    panel.click(editor->saveButton());
    ASSERT_EQ(editor->errorText(), "Password is required");

    panel.click(editor->kindSegment()->chip(kvIndex));
    EXPECT_EQ(editor->kind(), CredentialKind::kv);
    EXPECT_EQ(editor->errorText(), "");
    EXPECT_FALSE(editor->domainField()->isVisible());
    // Going back to login shows that the hidden field kept its text. The second switch leaves the
    // form on key-value with the login fields still filled.
    panel.click(editor->kindSegment()->chip(loginIndex));
    EXPECT_EQ(editor->domainField()->text(), "example.com");
    panel.click(editor->kindSegment()->chip(kvIndex));

    // The name typed under login is still there, so a value is all that this kind lacks.
    typeKeys(editor->valueField()->edit(), "v");
    panel.click(editor->saveButton());
    const SecretItem& item = onlySecret();
    EXPECT_EQ(item.kind, CredentialKind::kv);
    // The hidden fields still held example.com, me and JBSWY3DP at this point, yet none of them
    // may be stored with a key-value secret.
    EXPECT_EQ(item.domain, "");
    EXPECT_EQ(item.username, "");
    EXPECT_EQ(item.totpSecret, "");
}

TEST_F(InlineSecretEditorTest, EveryFailedSaveSaysWhyAndKeepsTheForm) {
    // One refused form: `name` labels the case in a failure message, the next fields go into the
    // editor, and the last two are the expected error in each language.
    struct Case {
        const char* name;
        CredentialKind kind;
        const char* credentialName;
        const char* username;
        const char* value;
        const char* totp;
        const char* english;
        const char* chinese;
    };
    // The rows also fix the order of the checks: a login with nothing filled in complains about
    // its name first. Names and usernames made of spaces count as missing. In "0189-!" no
    // character belongs to the Base32 alphabet, so nothing of the TOTP secret remains.
    const Case cases[] = {
        {"blank name", CredentialKind::kv, "   ", "", "v", "", "Name is required", "请输入名称"},
        {"name before username", CredentialKind::login, "", "", "", "", "Name is required",
         "请输入名称"},
        {"blank username", CredentialKind::login, "n", "  ", "p", "", "Username is required",
         "请输入用户名"},
        {"empty password", CredentialKind::login, "n", "u", "", "", "Password is required",
         "请输入密码"},
        {"empty value", CredentialKind::kv, "n", "", "", "", "Value is required", "请输入值"},
        {"TOTP secret without a Base32 byte", CredentialKind::login, "n", "u", "p", "0189-!",
         "Invalid TOTP Base32 secret", "TOTP 密钥格式无效"},
    };
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::zh}) {
        // The language comes from the vault the panel starts with, so each language gets a fixture
        // of its own and the member `panel` stays unstarted here.
        EditorFixture fixture;
        VaultData vault = englishVault();
        vault.settings.language = language;
        fixture.startEditors(vault);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto* editor = fixture.openSecretEditor(std::nullopt, c.kind);
            ASSERT_NE(editor, nullptr);
            // Inserting works on hidden fields as well, so one sequence serves both kinds, and an
            // empty string adds nothing.
            paste(editor->nameField(), c.credentialName);
            paste(editor->usernameField(), c.username);
            paste(editor->valueField()->edit(), c.value);
            paste(editor->totpField(), c.totp);
            fixture.click(editor->saveButton());
            EXPECT_EQ(editor->errorText().toStdString(),
                      language == AppLanguage::en ? c.english : c.chinese);
            // The same pointer means that the form stayed open and wasn't replaced by a new one.
            EXPECT_EQ(fixture.shownEditor(), editor);
            // The name field keeps its raw text: a name of three spaces is still three spaces
            // after the refusal.
            EXPECT_EQ(editor->nameField()->text(), c.credentialName);
            EXPECT_TRUE(fixture.store().vault().secrets.empty());
            // Closes the refused form, so that the next case starts from an empty one.
            editor->cancel();
        }
    }
}

TEST_F(InlineSecretEditorTest, LoginTotpSecretsAreStoredAsTypedOrRefused) {
    panel.startEditors();
    // The cases come from a table shared with the TOTP editor's tests. `stored` holds the expected
    // secret, or nothing when the input has to be refused.
    for (const TypedSecret& c : typedSecrets()) {
        SCOPED_TRACE(c.name);
        // Accepted cases pile up in the same vault, so each one is judged by the change in size
        // and by the last entry.
        const std::size_t before = panel.store().vault().secrets.size();
        auto* editor = panel.openSecretEditor(std::nullopt, CredentialKind::login);
        ASSERT_NE(editor, nullptr);
        // The other required fields are filled, so a refusal can only be about the TOTP secret.
        typeKeys(editor->nameField(), QString::fromUtf8(c.name));
        typeKeys(editor->usernameField(), "me");
        typeKeys(editor->valueField()->edit(), "hunter2");
        typeKeys(editor->totpField(), QString::fromStdString(c.typed));
        panel.click(editor->saveButton());
        const auto& secrets = panel.store().vault().secrets;
        if (c.stored) {
            ASSERT_EQ(secrets.size(), before + 1);
            EXPECT_EQ(secrets.back().totpSecret, *c.stored);
        } else {
            EXPECT_EQ(secrets.size(), before);
            EXPECT_EQ(editor->errorText(), "Invalid TOTP Base32 secret");
            // Only a refused form is still open; an accepted Save has closed its editor already.
            editor->cancel();
        }
    }
}

TEST_F(InlineSecretEditorTest, EditingKeepsIdentityTagsPinAndCreationTime) {
    VaultData vault = englishVault();
    SecretItem stored = makeLogin("s1", "github-work", "me", "old", "JBFHX9CSUMMI2IFV");
    stored.tags = {"dev"};
    stored.favorite = true;
    // The item must be in the vault and also be passed to the editor: Save then replaces the entry
    // with the same id, and onlySecret() would notice a second one.
    vault.secrets.push_back(stored);
    auto* editor = open(CredentialKind::login, stored, vault);
    EXPECT_EQ(editor->title()->text(), "Edit Credential");
    EXPECT_EQ(editor->kind(), CredentialKind::login);
    EXPECT_EQ(editor->policyChips()->selectedIndex(), 1);
    // This row belongs to a login that already has a TOTP secret. It is masked and offers a copy
    // button, unlike the empty form of a new credential.
    ASSERT_NE(editor->storedTotpField(), nullptr);
    EXPECT_EQ(editor->storedTotpField()->edit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(editor->storedTotpField()->copyButton()->isVisible());
    EXPECT_TRUE(editor->valueField()->copyButton()->isVisible());

    // Time moves on before Save, so a creation time that was wrongly renewed would differ from the
    // stored one.
    panel.advance(5s);
    // With the old text selected, the first key press replaces it; otherwise "new" would be added
    // to "old".
    editor->valueField()->edit()->selectAll();
    typeKeys(editor->valueField()->edit(), "new");
    // Clearing the stored TOTP secret keeps the masked row and stores none.
    editor->totpField()->clear();
    EXPECT_NE(editor->storedTotpField(), nullptr);
    panel.click(editor->saveButton());

    const SecretItem& item = onlySecret();
    EXPECT_EQ(item.id, "s1");
    EXPECT_EQ(item.value, "new");
    EXPECT_EQ(item.totpSecret, "");
    EXPECT_EQ(item.tags, std::vector<std::string>{"dev"});
    EXPECT_TRUE(item.favorite);
    EXPECT_EQ(item.createdAt, stored.createdAt);
    EXPECT_EQ(item.updatedAt, panel.store().now());
    EXPECT_EQ(toast(), "Updated github-work");
}

TEST_F(InlineSecretEditorTest, OnlyAStoredValueNeedsConsentToShowOrCopy) {
    auto* fresh = open(CredentialKind::kv);
    // Nothing is stored yet, so the value appears at once and the authenticator isn't asked.
    panel.click(fresh->valueField()->revealButton());
    EXPECT_TRUE(fresh->valueField()->isRevealed());
    EXPECT_TRUE(panel.authenticator->promptedPurposes().empty());
    fresh->cancel();

    const SecretItem stored = makeKv("s1", "API", "sk-stored");
    panel.store().upsertSecret(stored);
    auto* editor = panel.openSecretEditor(stored, CredentialKind::kv);
    ASSERT_FALSE(editor->valueField()->isRevealed());
    panel.click(editor->valueField()->copyButton());
    // The copy waits for the owner check, whose answer comes back through the event loop.
    ASSERT_TRUE(panel.waitUntil([&] { return panel.clipboard->text().has_value(); }));
    EXPECT_EQ(panel.clipboard->text(), "sk-stored");
    EXPECT_EQ(panel.authenticator->promptedPurposes(),
              std::vector{OwnerCheckPurpose::revealSecret});
    // Consent to copy puts the value on the clipboard but leaves the field masked; showing it
    // takes its own click.
    EXPECT_FALSE(editor->valueField()->isRevealed());
    panel.click(editor->valueField()->revealButton());
    EXPECT_TRUE(panel.waitUntil([&] { return editor->valueField()->isRevealed(); }));
}

TEST_F(InlineSecretEditorTest, AnAuthorisedCopyOutlivesTheEditor) {
    const SecretItem stored = makeKv("s1", "API", "sk-stored");
    VaultData vault = englishVault();
    vault.secrets.push_back(stored);
    auto* editor = open(CredentialKind::kv, stored, vault);
    // Makes the field differ from the stored value, so the clipboard shows which of the two was
    // copied.
    editor->valueField()->edit()->setText("sk-edited");
    // Clicked directly, because panel.click() settles afterwards and could let the answer arrive
    // before the editor is cancelled.
    editor->valueField()->copyButton()->click();
    editor->cancel(); // closes before the answer comes back
    ASSERT_TRUE(panel.waitUntil([&] { return panel.clipboard->text().has_value(); }));
    EXPECT_EQ(panel.clipboard->text(), "sk-edited");
    // Cancel discards the edit although the copy still delivered it.
    EXPECT_EQ(panel.store().vault().secrets[0].value, "sk-stored");
}

TEST_F(InlineSecretEditorTest, ChineseTextArrivesWhole) {
    auto* editor = open(CredentialKind::login);
    // The helper composes "zhong" before it commits the word, so the stored name would show it if
    // the preedit leaked into the text.
    commitThroughInputMethod(editor->nameField(), "公司邮箱");
    // Here each character arrives as the text of a key press of its own, without an input method.
    typeKeys(editor->usernameField(), "张三");
    typeKeys(editor->valueField()->edit(), "p");
    commitThroughInputMethod(editor->noteField(), "备用");
    panel.click(editor->saveButton());
    const SecretItem& item = onlySecret();
    EXPECT_EQ(item.name, "公司邮箱");
    EXPECT_EQ(item.username, "张三");
    EXPECT_EQ(item.note, "备用");
    EXPECT_EQ(toast(), "Saved 公司邮箱");
}

} // namespace
} // namespace tovrin::testing
