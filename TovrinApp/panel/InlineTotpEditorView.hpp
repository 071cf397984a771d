#pragma once

#include "core/model/TotpItem.hpp"
#include "panel/InlineEditorFrame.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace tovrin {

class EditorCaption;
class EditorChipGroup;
class EditorErrorRow;
class EditorFieldGroup;
class EditorHairline;
class EditorLineEdit;
class EditorSecretField;
class OtpSecondaryPillButton;

// The form that adds a TOTP item (typed, from a pasted otpauth:// URI, or a
// batch from an otpauth-migration:// link) or edits one. It holds only what
// is typed; the vault changes through the store when Save succeeds.
class InlineTotpEditorView : public InlineEditorFrame {
    Q_OBJECT
public:
    InlineTotpEditorView(AppStore& store, std::optional<TotpItem> editing,
                         QWidget* parent = nullptr);

    const std::optional<TotpItem>& editing() const { return editing_; }
    std::int64_t digits() const { return digits_; }
    std::int64_t period() const { return period_; }
    TotpAlgorithm algorithm() const { return algorithm_; }
    bool isSecretRevealed() const;

    // The editor's pieces; the capture row and the import field exist only
    // for a new item.
    OtpSecondaryPillButton* scanButton() const { return scanButton_; }
    OtpSecondaryPillButton* clipboardButton() const { return clipboardButton_; }
    EditorLineEdit* uriField() const { return uriField_; }
    // Under the import field: why the otpauth:// URI in it cannot be read.
    EditorErrorRow* uriErrorRow() const { return uriErrorRow_; }
    EditorLineEdit* issuerField() const { return issuerField_; }
    EditorLineEdit* accountField() const { return accountField_; }
    EditorSecretField* secretField() const { return secretField_; }
    EditorChipGroup* digitsChips() const { return digitsChips_; }
    EditorChipGroup* periodChips() const { return periodChips_; }
    EditorChipGroup* algorithmChips() const { return algorithmChips_; }

    void save() override;
    void toggleReveal();
    void copySecret();
    void scanQR();
    void scanClipboard();

private:
    void buildForm();
    void applyTexts();
    void uriChanged(const QString& text);
    void setOptions(std::int64_t digits, std::int64_t period, TotpAlgorithm algorithm);
    void refreshChips();
    bool importMigration(const std::string& uri);

    std::optional<TotpItem> editing_;
    std::int64_t digits_ = 6;
    std::int64_t period_ = 30;
    TotpAlgorithm algorithm_ = TotpAlgorithm::sha1;

    OtpSecondaryPillButton* scanButton_ = nullptr;
    OtpSecondaryPillButton* clipboardButton_ = nullptr;
    EditorLineEdit* uriField_ = nullptr;
    EditorErrorRow* uriErrorRow_ = nullptr;
    EditorHairline* hairline_ = nullptr;
    EditorLineEdit* issuerField_;
    EditorLineEdit* accountField_;
    EditorSecretField* secretField_;
    EditorChipGroup* digitsChips_;
    EditorChipGroup* periodChips_;
    EditorChipGroup* algorithmChips_;
    EditorCaption* optionsCaption_;
    EditorFieldGroup* importGroup_ = nullptr;
    EditorFieldGroup* issuerGroup_;
    EditorFieldGroup* accountGroup_;
    EditorFieldGroup* secretGroup_;
};

} // namespace tovrin
