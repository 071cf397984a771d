#pragma once

#include <QWidget>

class QLabel;

namespace tovrin {

class CompactLabeledField;
class SettingsLabel;
class SettingsPillButton;
class SettingsStatusBanner;
class SettingsTextFieldBox;
class SettingsView;
struct EmailFilterEvaluation;
struct RegexOtpResult;

// The filter card's live test: a sample mail typed by the user, what the
// fixed patterns find in it, whether the filter lets it through, and on
// request what the AI makes of it.
class FilterLiveTest : public QWidget {
    Q_OBJECT

public:
    explicit FilterLiveTest(SettingsView& view, QWidget* parent = nullptr);

    // `regex` and `evaluation` are the newest preview; none before the first.
    void refresh(const RegexOtpResult* regex, const EmailFilterEvaluation* evaluation);
    void runAiTest();

    SettingsTextFieldBox* fromField() const { return from_; }
    SettingsTextFieldBox* subjectField() const { return subject_; }
    SettingsTextFieldBox* bodyField() const { return body_; }
    // The code chip or link beside the caption; hidden when the patterns
    // found neither.
    QLabel* regexFinding() const;
    // "Allow" or "Block".
    QLabel* verdict() const;
    SettingsPillButton* aiTestButton() const { return aiTest_; }
    SettingsStatusBanner* banner() const { return banner_; }

private:
    class Chip;

    SettingsView& view_;
    SettingsLabel* caption_;
    SettingsLabel* regexCaption_;
    Chip* finding_;
    Chip* verdict_;
    CompactLabeledField* fromCaption_;
    CompactLabeledField* subjectCaption_;
    CompactLabeledField* bodyCaption_;
    SettingsTextFieldBox* from_;
    SettingsTextFieldBox* subject_;
    SettingsTextFieldBox* body_;
    SettingsPillButton* aiTest_;
    SettingsStatusBanner* banner_;
};

} // namespace tovrin
