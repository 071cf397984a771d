#pragma once

#include "settings/SettingsPage.hpp"

namespace tovrin {

class CompactLabeledField;
class SettingsCardView;
class SettingsLabel;
class SettingsPageHeaderView;
class SettingsPillButton;
class SettingsSecureFieldBox;
class SettingsStatusBanner;
class SettingsTextFieldBox;
class SettingsToggleRow;

// The page of the AI section: whether AI extraction runs (and during mail
// syncs), the chat-completions endpoint, model and key, and a connection
// test of what is entered.
class SettingsAiPage : public SettingsPage {
    Q_OBJECT

public:
    explicit SettingsAiPage(SettingsView& view, QWidget* parent = nullptr);

    void refresh() override;
    void runTest();

    SettingsToggleRow* enabledRow() const { return enabled_; }
    SettingsToggleRow* autoExtractRow() const { return autoExtract_; }
    SettingsTextFieldBox* baseURLField() const { return baseURL_; }
    SettingsTextFieldBox* modelField() const { return model_; }
    SettingsSecureFieldBox* apiKeyField() const { return apiKey_; }
    SettingsPillButton* testButton() const { return test_; }
    SettingsStatusBanner* banner() const { return banner_; }

private:
    SettingsPageHeaderView* header_;
    SettingsCardView* extraction_;
    SettingsToggleRow* enabled_;
    SettingsToggleRow* autoExtract_;
    SettingsCardView* endpoint_;
    CompactLabeledField* baseURLCaption_;
    CompactLabeledField* modelCaption_;
    CompactLabeledField* apiKeyCaption_;
    SettingsTextFieldBox* baseURL_;
    // Under the address when it is plain http to another machine.
    SettingsLabel* baseURLWarning_;
    SettingsTextFieldBox* model_;
    SettingsSecureFieldBox* apiKey_;
    SettingsPillButton* test_;
    SettingsStatusBanner* banner_;
};

} // namespace tovrin
