#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

namespace tovrin {

class CompactLabeledField;
class SettingsHairline;
class SettingsOptionPillButton;
class SettingsPillButton;
class SettingsSecureFieldBox;
class SettingsStatusBanner;
class SettingsTextFieldBox;
class SettingsView;

// The body of the "Add Account" card: provider pills, address, password,
// host, port and label, the result line of the last test, and Test and Save.
// Save runs the same connection test and adds the account only when it
// succeeds. The fields live in the settings view's state, so they survive
// closing the window.
class AddAccountForm : public QWidget {
    Q_OBJECT

public:
    explicit AddAccountForm(SettingsView& view, QWidget* parent = nullptr);

    void refresh();
    // Test (add false) or Save (add true), as the buttons do.
    void runTest(bool add);

    SettingsOptionPillButton* presetPill(std::size_t index) const { return presetPills_[index]; }
    SettingsTextFieldBox* emailField() const { return email_; }
    SettingsSecureFieldBox* passwordField() const { return password_; }
    SettingsTextFieldBox* hostField() const { return host_; }
    SettingsTextFieldBox* portField() const { return port_; }
    SettingsTextFieldBox* labelField() const { return label_; }
    SettingsStatusBanner* banner() const { return banner_; }
    SettingsPillButton* testButton() const { return test_; }
    SettingsPillButton* saveButton() const { return save_; }

private:
    void edited();

    SettingsView& view_;
    std::array<SettingsOptionPillButton*, 7> presetPills_{};
    SettingsTextFieldBox* email_;
    SettingsSecureFieldBox* password_;
    SettingsTextFieldBox* host_;
    SettingsTextFieldBox* port_;
    SettingsTextFieldBox* label_;
    CompactLabeledField* emailCaption_;
    CompactLabeledField* passwordCaption_;
    CompactLabeledField* hostCaption_;
    CompactLabeledField* portCaption_;
    CompactLabeledField* labelCaption_;
    SettingsStatusBanner* banner_;
    SettingsPillButton* test_;
    SettingsPillButton* save_;
    QPointer<SettingsPillButton> focusReturn_;
};

} // namespace tovrin
