#include "settings/EmailFilterCard.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "core/base/ItemId.hpp"
#include "core/base/Text.hpp"
#include "settings/FilterLiveTest.hpp"
#include "settings/FilterPreview.hpp"
#include "settings/FilterRuleRow.hpp"
#include "settings/SettingsHairline.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsOptionPillButton.hpp"
#include "settings/SettingsPage.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsStatusBanner.hpp"
#include "settings/SettingsTextFieldBox.hpp"
#include "settings/SettingsToggleRow.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tovrin {

namespace {

SettingsLabel* caption(QWidget* parent) {
    return new SettingsLabel({}, DesignFont::system(11.5, QFont::DemiBold),
                             SettingsLabel::Tone::secondary, parent);
}

} // namespace

EmailFilterCard::EmailFilterCard(SettingsView& view, QWidget* parent)
    : SettingsCardView(QStringLiteral("line.3.horizontal.decrease.circle"), {}, parent),
      view_(view), preview_(new FilterPreview(view.store(), this)) {
    setObjectName(QStringLiteral("emailFilterCard"));
    connect(preview_, &FilterPreview::updated, this, &EmailFilterCard::refresh);

    enabled_ = new SettingsToggleRow({}, false, this);
    enabled_->setObjectName(QStringLiteral("filterEnabledRow"));
    connect(enabled_, &SettingsToggleRow::toggleRequested, this, [this](bool on) {
        editFilter([on](EmailFilterConfig& filter) { filter.enabled = on; });
    });
    body()->addWidget(enabled_);
    body()->addWidget(new SettingsHairline(this));
    otpOnly_ = new SettingsToggleRow({}, false, this);
    otpOnly_->setObjectName(QStringLiteral("filterOtpOnlyRow"));
    connect(otpOnly_, &SettingsToggleRow::toggleRequested, this, [this](bool on) {
        editFilter([on](EmailFilterConfig& filter) { filter.otpOnly = on; });
    });
    body()->addWidget(otpOnly_);
    body()->addWidget(new SettingsHairline(this));

    auto* mode = new QHBoxLayout;
    mode->setSpacing(10);
    modeLabel_ = new SettingsLabel({}, DesignFont::system(12.5, QFont::Medium),
                                   SettingsLabel::Tone::primary, this);
    mode->addWidget(modeLabel_);
    mode->addStretch(1);
    mode->addSpacing(8);
    allow_ = new SettingsOptionPillButton({}, false, false, 28, this);
    allow_->setObjectName(QStringLiteral("filterModeAllow"));
    connect(allow_, &QAbstractButton::clicked, this, [this] {
        editFilter([](EmailFilterConfig& filter) { filter.mode = EmailFilterMode::allow; });
    });
    deny_ = new SettingsOptionPillButton({}, false, false, 28, this);
    deny_->setObjectName(QStringLiteral("filterModeDeny"));
    connect(deny_, &QAbstractButton::clicked, this, [this] {
        editFilter([](EmailFilterConfig& filter) { filter.mode = EmailFilterMode::deny; });
    });
    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    pills->addWidget(allow_);
    pills->addWidget(deny_);
    mode->addLayout(pills);
    body()->addLayout(mode);
    body()->addWidget(new SettingsHairline(this));

    auto* generator = new QVBoxLayout;
    generator->setSpacing(8);
    generatorCaption_ = caption(this);
    generator->addWidget(generatorCaption_);
    auto* ask = new QHBoxLayout;
    ask->setSpacing(8);
    prompt_ = new SettingsTextFieldBox({}, this);
    prompt_->setObjectName(QStringLiteral("filterAiPrompt"));
    connect(prompt_, &SettingsTextFieldBox::textEdited, this, [this](const QString& text) {
        view_.state().filterAiPrompt = text.toStdString();
        view_.viewStateChanged();
    });
    ask->addWidget(prompt_, 1);
    generate_ = new SettingsPillButton({}, QStringLiteral("sparkles"),
                                       SettingsButtonVariant::primary, 30, this);
    generate_->setObjectName(QStringLiteral("filterGenerateButton"));
    connect(generate_, &QAbstractButton::clicked, this, &EmailFilterCard::generateRules);
    ask->addWidget(generate_);
    generator->addLayout(ask);
    generatorBanner_ = new SettingsStatusBanner({}, this);
    generatorBanner_->setObjectName(QStringLiteral("filterGeneratorBanner"));
    generator->addWidget(generatorBanner_);
    body()->addLayout(generator);
    body()->addWidget(new SettingsHairline(this));

    auto* rules = new QVBoxLayout;
    rules->setSpacing(8);
    auto* rulesHeader = new QHBoxLayout;
    rulesHeader->setSpacing(8);
    rulesCaption_ = caption(this);
    rulesHeader->addWidget(rulesCaption_);
    rulesHeader->addStretch(1);
    addRule_ = new SettingsPillButton({}, QStringLiteral("plus"), SettingsButtonVariant::secondary,
                                      28, this);
    addRule_->setObjectName(QStringLiteral("filterAddRuleButton"));
    connect(addRule_, &QAbstractButton::clicked, this, &EmailFilterCard::addRule);
    rulesHeader->addWidget(addRule_);
    rules->addLayout(rulesHeader);
    noRules_ = new SettingsLabel({}, DesignFont::system(12), SettingsLabel::Tone::tertiary, this);
    noRules_->setObjectName(QStringLiteral("filterNoRules"));
    noRules_->setContentsMargins(0, 2, 0, 2);
    rules->addWidget(noRules_);
    rules_ = new QWidget(this);
    auto* ruleList = new QVBoxLayout(rules_);
    ruleList->setContentsMargins(0, 0, 0, 0);
    ruleList->setSpacing(8);
    rules->addWidget(rules_);
    body()->addLayout(rules);
    body()->addWidget(new SettingsHairline(this));

    liveTest_ = new FilterLiveTest(view, this);
    body()->addWidget(liveTest_);
}

EmailFilterCard::~EmailFilterCard() = default;

FilterRuleRow* EmailFilterCard::ruleRow(const std::string& ruleId) const {
    const auto found = rows_.find(ruleId);
    return found == rows_.end() ? nullptr : found->second;
}

FilterRuleRow* EmailFilterCard::rowFor(const std::string& id) {
    FilterRuleRow*& row = rows_[id];
    if (row) {
        return row;
    }
    row = new FilterRuleRow(id, rules_);
    const auto editRule = [this, id](auto edit) {
        editFilter([&](EmailFilterConfig& filter) {
            for (EmailFilterRule& rule : filter.rules) {
                if (rule.id == id) {
                    edit(rule);
                }
            }
        });
    };
    connect(row, &FilterRuleRow::toggleRequested, this,
            [editRule] { editRule([](EmailFilterRule& rule) { rule.enabled = !rule.enabled; }); });
    connect(row, &FilterRuleRow::fieldChosen, this, [editRule](EmailFilterField field) {
        editRule([field](EmailFilterRule& rule) { rule.field = field; });
    });
    connect(row, &FilterRuleRow::patternEdited, this, [editRule](const QString& pattern) {
        editRule([text = pattern.toStdString()](EmailFilterRule& rule) { rule.pattern = text; });
    });
    connect(row, &FilterRuleRow::removeRequested, this, [this, id] {
        editFilter([&](EmailFilterConfig& filter) {
            std::erase_if(filter.rules, [&](const EmailFilterRule& rule) { return rule.id == id; });
        });
    });
    return row;
}

void EmailFilterCard::editFilter(const std::function<void(EmailFilterConfig&)>& edit) {
    view_.store().changeVault([&](VaultData& vault) { edit(vault.emailFilter); }, true);
}

void EmailFilterCard::addRule() {
    editFilter([](EmailFilterConfig& filter) {
        filter.rules.push_back({.id = newItemId(),
                                .field = EmailFilterField::subject,
                                .pattern = {},
                                .enabled = true});
    });
}

void EmailFilterCard::refresh() {
    const L10n l10n = view_.store().l10n();
    const EmailFilterConfig& filter = view_.store().vault().emailFilter;
    const SettingsViewState& state = view_.state();
    preview_->request({.filter = filter,
                       .from = state.filterSampleFrom,
                       .subject = state.filterSampleSubject,
                       .body = state.filterSampleBody});
    const auto& preview = preview_->result();

    setTitle(qtText(l10n.pick("过滤与提取规则", "Filter & Extract Rules")));
    // The generator's answer replaces the whole filter when it comes.
    const bool editable = !state.isGeneratingFilter;
    enabled_->setTitle(qtText(l10n.pick("启用规则过滤", "Enable Filter")));
    enabled_->setOn(filter.enabled);
    enabled_->setEnabled(editable);
    otpOnly_->setTitle(qtText(l10n.pick("仅保留验证码邮件", "OTP Only")));
    otpOnly_->setOn(filter.otpOnly);
    otpOnly_->setEnabled(editable);
    modeLabel_->setTextIfChanged(qtText(l10n.pick("匹配模式", "Mode")));
    allow_->setTitle(qtText(l10n.pick("白名单", "Allow")));
    allow_->setSelected(filter.mode == EmailFilterMode::allow);
    allow_->setEnabled(editable);
    deny_->setTitle(qtText(l10n.pick("黑名单", "Block")));
    deny_->setSelected(filter.mode == EmailFilterMode::deny);
    deny_->setEnabled(editable);

    generatorCaption_->setTextIfChanged(qtText(l10n.pick("AI 生成规则", "AI Rule Generator")));
    prompt_->lineEdit()->setPlaceholderText(qtText(l10n.pick(
        "如：只保留 GitHub 与 Google 的登录验证码", "e.g. Only keep GitHub and Google codes")));
    prompt_->setText(qtText(state.filterAiPrompt));
    generate_->setTitle(state.isGeneratingFilter ? qtText(l10n.pick("生成中…", "Generating…"))
                                                 : qtText(l10n.pick("AI 生成", "AI Generate")));
    generate_->setEnabled(!state.isGeneratingFilter &&
                          !text::trimmed(state.filterAiPrompt).empty());
    generatorBanner_->setVisible(state.filterAiStatus.has_value());
    if (state.filterAiStatus) {
        generatorBanner_->setMessage(qtText(*state.filterAiStatus));
    }

    rulesCaption_->setTextIfChanged(qtText(l10n.pick("正则规则", "Regex Rules")));
    addRule_->setTitle(qtText(l10n.pick("添加规则", "Add Rule")));
    addRule_->setEnabled(editable);
    noRules_->setTextIfChanged(qtText(l10n.pick("暂无规则", "No rules")));
    noRules_->setVisible(filter.rules.empty());
    rules_->setVisible(!filter.rules.empty());
    for (auto it = rows_.begin(); it != rows_.end();) {
        const bool kept =
            std::any_of(filter.rules.begin(), filter.rules.end(),
                        [&](const EmailFilterRule& rule) { return rule.id == it->first; });
        if (kept) {
            ++it;
        } else {
            delete it->second;
            it = rows_.erase(it);
        }
    }
    auto* list = static_cast<QVBoxLayout*>(rules_->layout());
    for (std::size_t index = 0; index < filter.rules.size(); ++index) {
        const EmailFilterRule& rule = filter.rules[index];
        FilterRuleRow* row = rowFor(rule.id);
        if (list->indexOf(row) != int(index)) {
            list->removeWidget(row);
            list->insertWidget(int(index), row);
        }
        FilterRuleRow::Verdict verdict = FilterRuleRow::Verdict::notMatched;
        if (preview && preview->evaluation.invalidRuleIds.contains(rule.id)) {
            verdict = FilterRuleRow::Verdict::invalid;
        } else if (preview && preview->evaluation.matchedRuleIds.contains(rule.id)) {
            verdict = FilterRuleRow::Verdict::matched;
        }
        row->present(rule, verdict, l10n);
        row->setEnabled(editable);
    }

    liveTest_->refresh(preview ? &preview->regex : nullptr,
                       preview ? &preview->evaluation : nullptr);
}

void EmailFilterCard::generateRules() {
    SettingsViewState& state = view_.state();
    const std::string request = text::trimmed(state.filterAiPrompt);
    if (request.empty() || state.isGeneratingFilter) {
        return;
    }
    state.isGeneratingFilter = true;
    state.filterAiStatus.reset();
    view_.viewStateChanged();
    view_.store().connectionTests().generateFilter(request, this, [this](std::string status) {
        SettingsViewState& state = view_.state();
        state.filterAiStatus = std::move(status);
        state.isGeneratingFilter = false;
        view_.viewStateChanged();
    });
}

} // namespace tovrin
