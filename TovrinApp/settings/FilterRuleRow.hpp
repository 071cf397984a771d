#pragma once

#include "core/model/EmailFilterField.hpp"

#include <QWidget>
#include <string>

namespace tovrin {

class L10n;
class SettingsCompactToggle;
class SettingsFilterFieldMenu;
class SettingsIconActionButton;
class SettingsTextFieldBox;
struct EmailFilterRule;

// One regex rule of the filter card: its switch, field menu, pattern and
// delete button, and a dot that tells how the rule fares on the sample mail
// (red: the pattern is unusable; green: it matched; grey otherwise).
class FilterRuleRow : public QWidget {
    Q_OBJECT

public:
    enum class Verdict { notMatched, matched, invalid };

    explicit FilterRuleRow(std::string ruleId, QWidget* parent = nullptr);

    const std::string& ruleId() const { return ruleId_; }
    void present(const EmailFilterRule& rule, Verdict verdict, const L10n& l10n);

    Verdict verdict() const { return verdict_; }
    SettingsCompactToggle* toggle() const { return toggle_; }
    SettingsFilterFieldMenu* fieldMenu() const { return field_; }
    SettingsTextFieldBox* patternField() const { return pattern_; }
    QWidget* statusDot() const;
    SettingsIconActionButton* deleteButton() const { return delete_; }

    static QString fieldLabel(EmailFilterField field, const L10n& l10n);

signals:
    void toggleRequested();
    void fieldChosen(tovrin::EmailFilterField field);
    void patternEdited(const QString& pattern);
    void removeRequested();

private:
    class StatusDot;

    std::string ruleId_;
    Verdict verdict_ = Verdict::notMatched;
    SettingsCompactToggle* toggle_;
    SettingsFilterFieldMenu* field_;
    SettingsTextFieldBox* pattern_;
    StatusDot* dot_;
    SettingsIconActionButton* delete_;
};

} // namespace tovrin
