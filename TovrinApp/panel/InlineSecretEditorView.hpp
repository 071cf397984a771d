#pragma once

#include "core/model/SecretItem.hpp"
#include "panel/InlineEditorFrame.hpp"

#include <optional>

namespace tovrin {

class EditorCaption;
class EditorChipGroup;
class EditorFieldGroup;
class EditorLineEdit;
class EditorSecretField;

// The form that adds or edits a credential: a key-value secret (name, value,
// note) or a login (name, domain, username, password, optional TOTP secret,
// note), each with its AI access policy. Switching the kind hides fields but
// keeps what they hold; Save stores only the fields of the kind chosen then.
class InlineSecretEditorView : public InlineEditorFrame {
    Q_OBJECT
public:
    InlineSecretEditorView(AppStore& store, std::optional<SecretItem> editing,
                           CredentialKind defaultKind, QWidget* parent = nullptr);

    const std::optional<SecretItem>& editing() const { return editing_; }
    CredentialKind kind() const { return kind_; }
    AiAccessPolicy aiPolicy() const { return aiPolicy_; }

    EditorChipGroup* kindSegment() const { return kindSegment_; }
    EditorChipGroup* policyChips() const { return policyChips_; }
    EditorLineEdit* nameField() const { return nameField_; }
    EditorLineEdit* domainField() const { return domainField_; }
    EditorLineEdit* usernameField() const { return usernameField_; }
    // The value of a key-value secret and the password of a login.
    EditorSecretField* valueField() const { return valueField_; }
    // A stored TOTP secret is masked with reveal and copy; otherwise the
    // plain field is shown.
    EditorSecretField* storedTotpField() const { return storedTotpField_; }
    EditorLineEdit* totpField() const;
    EditorLineEdit* noteField() const { return noteField_; }

    void setKind(CredentialKind kind);
    void setAiPolicy(AiAccessPolicy policy);
    void save() override;

private:
    void buildForm();
    void applyTexts();
    void refreshKind();
    void toggleReveal(EditorSecretField* field);
    void copyFrom(EditorSecretField* field);
    QString labelOf(EditorSecretField* field) const;

    std::optional<SecretItem> editing_;
    CredentialKind kind_;
    AiAccessPolicy aiPolicy_ = AiAccessPolicy::deny;

    EditorChipGroup* kindSegment_;
    EditorChipGroup* policyChips_;
    EditorLineEdit* nameField_;
    EditorLineEdit* domainField_;
    EditorLineEdit* usernameField_;
    EditorSecretField* valueField_;
    EditorSecretField* storedTotpField_ = nullptr;
    EditorLineEdit* plainTotpField_ = nullptr;
    EditorLineEdit* noteField_;
    EditorFieldGroup* nameGroup_;
    EditorFieldGroup* domainGroup_;
    EditorFieldGroup* usernameGroup_;
    EditorFieldGroup* valueGroup_;
    EditorFieldGroup* totpGroup_;
    EditorFieldGroup* noteGroup_;
    EditorCaption* policyCaption_;
};

} // namespace tovrin
