#pragma once

#include "core/model/WebDavSyncConfig.hpp"
#include "settings/SettingsPage.hpp"

#include <string>

namespace tovrin {

class CompactLabeledField;
class SettingsCardView;
class SettingsFieldFrame;
class SettingsLabel;
class SettingsPageHeaderView;
class SettingsPillButton;
class SettingsSecureFieldBox;
class SettingsStatusBanner;
class SettingsTextFieldBox;
class SettingsToggleRow;

// WebDAV sync of the vault: the switches, the server, the account and the
// snapshot's passphrase, a connection test and a sync at once, with the
// last sync's time or failure. Edits are saved as they are typed, without
// starting an automatic sync.
class SettingsSyncPage : public SettingsPage {
    Q_OBJECT

public:
    static constexpr const char* urlPlaceholder = "https://dav.example.com/tovrin/";

    explicit SettingsSyncPage(SettingsView& view, QWidget* parent = nullptr);

    void refresh() override;

    // Reads the remote snapshot with the settings as they stand now; writes
    // nothing.
    void testConnection();
    void syncNow();

    // The card's trailing line for this vault.
    static std::string statusLine(const WebDavSyncConfig& config, const L10n& l10n);

private:
    SettingsTextFieldBox* addTextField(std::string WebDavSyncConfig::*field,
                                       const char* objectName);
    struct SecureFieldTexts {
        const char* revealZh;
        const char* revealEn;
        const char* hideZh;
        const char* hideEn;
    };
    SettingsSecureFieldBox* addSecureField(std::string WebDavSyncConfig::*field,
                                           const char* objectName, const SecureFieldTexts& texts,
                                           std::string_view (L10n::*label)() const);
    void bindField(SettingsFieldFrame* box, std::string WebDavSyncConfig::*field);
    void setFlag(bool WebDavSyncConfig::*flag, bool value);

    struct BoundField {
        SettingsFieldFrame* box;
        std::string WebDavSyncConfig::*field;
    };
    struct SecureField {
        SettingsSecureFieldBox* box;
        SecureFieldTexts texts;
    };
    void refreshFieldTexts();

    SettingsPageHeaderView* header_;
    SettingsCardView* card_;
    SettingsLabel* status_;
    SettingsToggleRow* enabled_;
    SettingsToggleRow* autoSync_;
    CompactLabeledField* urlLabel_;
    // Under the address when it is plain http to another machine.
    SettingsLabel* urlWarning_;
    CompactLabeledField* usernameLabel_;
    CompactLabeledField* passwordLabel_;
    CompactLabeledField* passphraseLabel_;
    std::vector<BoundField> fields_;
    std::vector<SecureField> secureFields_;
    SettingsPillButton* test_;
    SettingsPillButton* syncNow_;
    SettingsStatusBanner* banner_;
};

} // namespace tovrin
