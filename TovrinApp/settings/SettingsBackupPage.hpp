#pragma once

#include "core/totp/TotpPlaintextFormat.hpp"
#include "settings/SettingsPage.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tovrin {

class ScheduledTimer;
class SettingsCardView;
class SettingsGuideTextBox;
class SettingsPathBox;
class SettingsOptionPillButton;
class SettingsPageHeaderView;
class SettingsPillButton;
class SettingsSecureFieldBox;
struct TotpItem;

// What leaves or enters the vault as a whole: the data folder, backups
// sealed with a passphrase, plaintext 2FA files for other authenticator
// apps, and the guide text for AI agents. The page asks (dialogs, the owner
// check) and shows; the store's BackupActions read and write the files.
class SettingsBackupPage : public SettingsPage {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds copiedPromptDuration{1'500};

    explicit SettingsBackupPage(SettingsView& view, QWidget* parent = nullptr);
    ~SettingsBackupPage() override;

    void refresh() override;

    void revealDataFolder();
    void exportBackup();
    void importBackup();
    void importPlaintext();
    void exportPlaintext();
    void copyAgentPrompt();

private:
    bool hasPassphrase() const;
    void finishPlaintextExport();

    SettingsPageHeaderView* header_;
    SettingsCardView* folderCard_;
    SettingsPathBox* path_;
    SettingsPillButton* reveal_;
    SettingsCardView* backupCard_;
    SettingsSecureFieldBox* passphrase_;
    SettingsPillButton* exportBackup_;
    SettingsPillButton* importBackup_;
    SettingsCardView* plaintextCard_;
    std::array<SettingsOptionPillButton*, 2> formatPills_{};
    SettingsPillButton* importPlaintext_;
    SettingsPillButton* exportPlaintext_;
    SettingsCardView* promptCard_;
    SettingsPillButton* copyPrompt_;
    SettingsGuideTextBox* prompt_;
    std::vector<std::unique_ptr<ScheduledTimer>> copiedResets_;
};

} // namespace tovrin
