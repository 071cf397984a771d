#pragma once

#include "settings/SettingsCardView.hpp"

#include <map>
#include <string>

namespace tovrin {

class FilterLiveTest;
class FilterPreview;
class FilterRuleRow;
class SettingsLabel;
class SettingsOptionPillButton;
class SettingsPillButton;
class SettingsStatusBanner;
class SettingsTextFieldBox;
class SettingsToggleRow;
class SettingsView;
struct EmailFilterConfig;

// The "Filter & Extract Rules" card of the mail page: the filter's switches
// and mode, the AI rule generator, the regex rules and the live test on a
// sample mail. While the generator runs, the filter's own controls are
// disabled: its answer replaces the whole filter and would drop edits made
// meanwhile.
class EmailFilterCard : public SettingsCardView {
    Q_OBJECT

public:
    explicit EmailFilterCard(SettingsView& view, QWidget* parent = nullptr);
    ~EmailFilterCard() override;

    void refresh();
    void generateRules();
    void addRule();

    SettingsToggleRow* enabledRow() const { return enabled_; }
    SettingsToggleRow* otpOnlyRow() const { return otpOnly_; }
    SettingsOptionPillButton* allowPill() const { return allow_; }
    SettingsOptionPillButton* denyPill() const { return deny_; }
    SettingsTextFieldBox* promptField() const { return prompt_; }
    SettingsPillButton* generateButton() const { return generate_; }
    SettingsStatusBanner* generatorBanner() const { return generatorBanner_; }
    SettingsPillButton* addRuleButton() const { return addRule_; }
    SettingsLabel* noRules() const { return noRules_; }
    FilterRuleRow* ruleRow(const std::string& ruleId) const;
    FilterLiveTest* liveTest() const { return liveTest_; }
    FilterPreview* preview() const { return preview_; }

private:
    void editFilter(const std::function<void(EmailFilterConfig&)>& edit);
    FilterRuleRow* rowFor(const std::string& ruleId);

    SettingsView& view_;
    FilterPreview* preview_;
    SettingsToggleRow* enabled_;
    SettingsToggleRow* otpOnly_;
    SettingsLabel* modeLabel_;
    SettingsOptionPillButton* allow_;
    SettingsOptionPillButton* deny_;
    SettingsLabel* generatorCaption_;
    SettingsTextFieldBox* prompt_;
    SettingsPillButton* generate_;
    SettingsStatusBanner* generatorBanner_;
    SettingsLabel* rulesCaption_;
    SettingsPillButton* addRule_;
    SettingsLabel* noRules_;
    QWidget* rules_;
    std::map<std::string, FilterRuleRow*> rows_;
    FilterLiveTest* liveTest_;
};

} // namespace tovrin
