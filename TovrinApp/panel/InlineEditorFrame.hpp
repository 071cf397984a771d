#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QScrollArea;
class QVBoxLayout;

namespace tovrin {

class AppStore;
class EditorCaption;
class EditorErrorRow;
class OtpPrimaryPillButton;
class OtpSecondaryPillButton;

// What the two inline editors share: the title with Cancel, the scrolling
// form, the error row and the full-width Save button, and the reveal and
// copy of a stored secret behind the device owner's consent.
class InlineEditorFrame : public QWidget {
    Q_OBJECT
public:
    EditorCaption* title() const { return title_; }
    OtpSecondaryPillButton* cancelButton() const { return cancelButton_; }
    OtpPrimaryPillButton* saveButton() const { return saveButton_; }
    EditorErrorRow* errorRow() const { return errorRow_; }
    // The message of the last failed Save; empty when none stands.
    QString errorText() const;

    // Closes the editor; nothing is saved.
    void cancel();
    virtual void save() = 0;

protected:
    InlineEditorFrame(AppStore& store, const QString& objectName, int formSpacing, QWidget* parent);

    AppStore& store() const { return store_; }
    // Goes between the title row and the form (the credential kind).
    void addAboveForm(QWidget* widget);
    QVBoxLayout* form() const { return form_; }
    // Puts the error row at the end of the form; call once the form is built.
    void finishForm();
    void setErrorText(const std::string& text);
    void setTitleTexts(const std::string& title);

    // Asks the store for consent with `reason` and runs `approved` when it
    // is given and this editor still exists.
    void revealAfterConsent(std::function<void()> approved);
    // Copies what `field` holds with `label`: at once when `revealed`,
    // otherwise after consent. The copy reads the field when consent
    // arrives, and still happens when the editor closed meanwhile, with the
    // text the field held last.
    void copySecret(QLineEdit* field, bool revealed, const std::string& label);

private:
    AppStore& store_;
    EditorCaption* title_;
    OtpSecondaryPillButton* cancelButton_;
    QVBoxLayout* root_;
    QScrollArea* scroll_;
    QVBoxLayout* form_;
    EditorErrorRow* errorRow_;
    OtpPrimaryPillButton* saveButton_;
};

} // namespace tovrin
