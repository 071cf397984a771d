#pragma once

#include "settings/SettingsPage.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tovrin {

struct AppSettings;
class SettingsCardView;
class SettingsLabel;
class SettingsOptionPillButton;
class SettingsPageHeaderView;
class SettingsPillButton;
class SettingsToggleRow;

// The general options: launch at login and the language; what a new mail
// code does and the hot key; the lock, the clipboard delay and the mail
// cache. Every option but launch at login is a setting in the vault, saved
// at once without a WebDAV auto-sync.
class SettingsGeneralPage : public SettingsPage {
    Q_OBJECT

public:
    static constexpr std::array<std::int64_t, 4> clipboardDelays{0, 15, 30, 60};

    explicit SettingsGeneralPage(SettingsView& view, QWidget* parent = nullptr);

    void refresh() override;
    void pageShown() override;

    void setLaunchAtLogin(bool enabled);
    void setLanguage(AppLanguage language);
    void setClipboardDelay(std::int64_t seconds);
    void setRequireLock(bool enabled);
    void clearCache();

private:
    // A switch's title in the current language.
    using Title = std::function<std::string(const L10n&)>;
    struct Option {
        bool AppSettings::*field;
        Title title;
        SettingsToggleRow* row;
    };

    SettingsToggleRow* addOption(SettingsCardView& card, bool AppSettings::*field, Title title,
                                 const char* objectName, std::function<void(bool)> onToggle = {});
    void setOption(bool AppSettings::*field, bool value);
    void refreshLaunchAtLogin();
    void refreshHotKey();

    SettingsPageHeaderView* header_;
    SettingsCardView* systemCard_;
    SettingsCardView* alertsCard_;
    SettingsCardView* securityCard_;
    SettingsToggleRow* launchAtLogin_;
    SettingsLabel* languageLabel_;
    std::array<SettingsOptionPillButton*, 3> languagePills_{};
    std::vector<Option> options_;
    SettingsToggleRow* hotKey_;
    SettingsLabel* clipboardLabel_;
    std::array<SettingsOptionPillButton*, 4> clipboardPills_{};
    SettingsLabel* cacheLabel_;
    SettingsPillButton* clearCache_;
};

} // namespace tovrin
