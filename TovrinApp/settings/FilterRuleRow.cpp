#include "settings/FilterRuleRow.hpp"

#include "DesignSystem/DesignPalette.hpp"
#include "core/model/EmailFilterRule.hpp"
#include "core/text/L10n.hpp"
#include "settings/SettingsCompactToggle.hpp"
#include "settings/SettingsFilterFieldMenu.hpp"
#include "settings/SettingsIconActionButton.hpp"
#include "settings/SettingsPage.hpp"
#include "settings/SettingsTextFieldBox.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <array>

namespace tovrin {

namespace {

constexpr std::array fields{EmailFilterField::from, EmailFilterField::to, EmailFilterField::subject,
                            EmailFilterField::body};

} // namespace

class FilterRuleRow::StatusDot : public QWidget {
public:
    explicit StatusDot(QWidget* parent) : QWidget(parent) { setFixedSize(7, 7); }

    void setVerdict(Verdict verdict) {
        if (verdict != verdict_) {
            verdict_ = verdict;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DesignPalette palette = DesignPalette::of(*this);
        const QColor color =
            verdict_ == Verdict::invalid ? palette.red
            : verdict_ == Verdict::matched
                ? palette.green
                : DesignPalette::withOpacity(palette.primary, palette.byScheme(0.22, 0.16));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    Verdict verdict_ = Verdict::notMatched;
};

QWidget* FilterRuleRow::statusDot() const {
    return dot_;
}

QString FilterRuleRow::fieldLabel(EmailFilterField field, const L10n& l10n) {
    switch (field) {
    case EmailFilterField::from:
        return qtText(l10n.pick("发件人", "From"));
    case EmailFilterField::to:
        return qtText(l10n.pick("收件人", "To"));
    case EmailFilterField::subject:
        return qtText(l10n.pick("主题", "Subject"));
    case EmailFilterField::body:
        break;
    }
    return qtText(l10n.pick("正文", "Body"));
}

FilterRuleRow::FilterRuleRow(std::string ruleId, QWidget* parent)
    : QWidget(parent), ruleId_(std::move(ruleId)) {
    setObjectName(QStringLiteral("filterRuleRow_") + qtText(ruleId_));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    toggle_ = new SettingsCompactToggle(false, this);
    toggle_->setObjectName(QStringLiteral("ruleToggle"));
    connect(toggle_, &QAbstractButton::clicked, this, &FilterRuleRow::toggleRequested);
    row->addWidget(toggle_);
    field_ = new SettingsFilterFieldMenu({}, {}, this);
    field_->setObjectName(QStringLiteral("ruleFieldMenu"));
    field_->setFixedWidth(78);
    connect(field_, &SettingsFilterFieldMenu::selected, this, [this](const QVariant& value) {
        emit fieldChosen(fields[std::size_t(value.toInt())]);
    });
    row->addWidget(field_);
    pattern_ = new SettingsTextFieldBox({}, this);
    pattern_->setObjectName(QStringLiteral("rulePatternField"));
    connect(pattern_, &SettingsTextFieldBox::textEdited, this, &FilterRuleRow::patternEdited);
    row->addWidget(pattern_, 1);
    dot_ = new StatusDot(this);
    dot_->setObjectName(QStringLiteral("ruleStatusDot"));
    row->addWidget(dot_);
    delete_ = new SettingsIconActionButton(QStringLiteral("trash"), {}, true, this);
    delete_->setObjectName(QStringLiteral("ruleDeleteButton"));
    connect(delete_, &QAbstractButton::clicked, this, &FilterRuleRow::removeRequested);
    row->addWidget(delete_);
}

void FilterRuleRow::present(const EmailFilterRule& rule, Verdict verdict, const L10n& l10n) {
    verdict_ = verdict;
    toggle_->setOn(rule.enabled);
    std::vector<SettingsFilterFieldMenu::Option> options;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        options.emplace_back(QVariant(int(index)), fieldLabel(fields[index], l10n));
    }
    if (options != field_->options()) {
        field_->setOptions(std::move(options));
    }
    field_->setSelectedLabel(fieldLabel(rule.field, l10n));
    pattern_->lineEdit()->setPlaceholderText(qtText(l10n.pick("正则表达式", "Regex pattern")));
    pattern_->setText(qtText(rule.pattern));
    dot_->setVerdict(verdict);
    const QString dotHelp =
        verdict == Verdict::invalid   ? qtText(l10n.pick("正则语法错误", "Invalid regex"))
        : verdict == Verdict::matched ? qtText(l10n.pick("已命中样例", "Matched sample"))
                                      : qtText(l10n.pick("未命中样例", "Not matched"));
    dot_->setToolTip(dotHelp);
    dot_->setAccessibleName(dotHelp);
    delete_->setHelpText(qtText(l10n.deleteAction()));
}

} // namespace tovrin
