#pragma once

#include <QWidget>

namespace tovrin {

class AppStore;
class SettingsLabel;
class SettingsPillButton;

// What the settings window shows while the store is locked: the lock and an
// unlock button that asks the device owner.
class SettingsLockCover : public QWidget {
    Q_OBJECT

public:
    explicit SettingsLockCover(AppStore& store, QWidget* parent = nullptr);

    void refresh();
    SettingsPillButton* unlockButton() const { return unlock_; }
    SettingsLabel* reasonLabel() const { return reason_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppStore& store_;
    SettingsLabel* title_;
    SettingsLabel* reason_;
    SettingsPillButton* unlock_;
};

} // namespace tovrin
