#pragma once

#include "core/model/ImapProviderPreset.hpp"
#include "core/totp/TotpPlaintextFormat.hpp"
#include "settings/SettingsSection.hpp"

#include <optional>
#include <set>
#include <string>

namespace tovrin {

// Everything the settings pages remember between rebuilds, held once by the
// settings view for the life of its window (closing the window keeps it).
// Pages read and write these fields; the busy flags say that a page's task
// is running.
struct SettingsViewState {
    SettingsSection selectedSection = SettingsSection::mail;

    // add-account form
    ImapProviderPreset newPreset = ImapProviderPreset::qq;
    std::string newEmail;
    std::string newPassword;
    std::string newHost = host(ImapProviderPreset::qq);
    std::string newPort = "993";
    std::string newLabel;
    bool isTestingImap = false;
    std::optional<std::string> imapTestStatus;

    // mail accounts
    std::optional<std::string> testingAccountId;
    // Emptied when the window closes and when a section other than mail is
    // selected.
    std::set<std::string> revealedImapAccountIds;
    std::optional<std::string> copiedImapPasswordId;

    // filter and extraction rules
    std::string filterAiPrompt;
    bool isGeneratingFilter = false;
    std::optional<std::string> filterAiStatus;
    std::string filterSampleFrom = "noreply@github.com";
    std::string filterSampleSubject = "Your GitHub verification code";
    std::string filterSampleBody = "Your GitHub verification code is 849201";
    bool isTestingFilterAI = false;
    std::optional<std::string> filterAiTestStatus;

    // AI
    bool isTestingAI = false;
    std::optional<std::string> aiTestStatus;

    // sync
    bool isTestingSync = false;
    std::optional<std::string> syncTestStatus;

    // backup and CLI
    std::string backupPassphrase;
    TotpPlaintextFormat plaintextExportFormat = TotpPlaintextFormat::twofas;
    bool isExportingPlaintext = false;
    bool copiedAiPrompt = false;

    // general: whether the launch-at-login entry is on, read from the login
    // item when the view is made and after every change.
    bool launchAtLogin = false;
};

} // namespace tovrin
