#pragma once

#include <QWidget>

class QLabel;
#include <string>

namespace tovrin {

class FadeMoveTransition;
class L10n;
class SettingsCompactToggle;
class SettingsIconActionButton;
class SettingsLabel;
class SettingsPillButton;
struct ImapAccount;

// One IMAP account on the mail page: its switch, name, address and last
// error, the reveal, test and delete buttons, and while revealed the strip
// with the password and its copy button. The row owns no data: its buttons
// ask the card, which acts on the account with the row's id.
class MailAccountRow : public QWidget {
    Q_OBJECT

public:
    struct Flags {
        bool revealed = false;
        bool copied = false;
        bool testing = false;
    };

    explicit MailAccountRow(std::string accountId, QWidget* parent = nullptr);

    const std::string& accountId() const { return accountId_; }
    // Brings every text and state up to date; unchanged texts are left alone.
    void present(const ImapAccount& account, Flags flags, const L10n& l10n);

    SettingsCompactToggle* toggle() const { return toggle_; }
    SettingsLabel* nameLabel() const { return name_; }
    SettingsLabel* addressLabel() const { return address_; }
    QLabel* errorLabel() const { return error_; }
    SettingsIconActionButton* revealButton() const { return reveal_; }
    SettingsPillButton* testButton() const { return test_; }
    SettingsIconActionButton* deleteButton() const { return delete_; }
    QWidget* passwordStrip() const { return strip_; }
    // The strip comes in from the row's top edge and leaves the same way,
    // fading as it moves.
    FadeMoveTransition* stripTransition() const { return stripTransition_; }
    SettingsLabel* passwordText() const { return password_; }
    SettingsIconActionButton* copyButton() const { return copy_; }

signals:
    void toggleRequested();
    void revealRequested();
    void testRequested();
    void removeRequested();
    void copyRequested();

private:
    class Strip;
    class ErrorLabel;

    std::string accountId_;
    SettingsCompactToggle* toggle_;
    SettingsLabel* name_;
    SettingsLabel* address_;
    QLabel* error_;
    SettingsIconActionButton* reveal_;
    SettingsPillButton* test_;
    SettingsIconActionButton* delete_;
    QWidget* strip_;
    FadeMoveTransition* stripTransition_;
    SettingsLabel* passwordCaption_;
    SettingsLabel* password_;
    SettingsIconActionButton* copy_;
};

} // namespace tovrin
