/*
 * Shows the AI settings for editing and runs a connection test on them. Edits flow one way: a
 * toggle or keystroke changes aiConfig in the vault through the store, and refresh() copies the
 * vault back into the widgets. The progress and result of the test live in the shared view state
 * instead, so they are not saved with the vault. The constructor builds the widgets without texts
 * and ends with refresh(), which fills them in; refresh() therefore needs all widgets to exist.
 */
#include "settings/SettingsAiPage.hpp"

#include "settings/CompactLabeledField.hpp"
#include "settings/SettingsCardView.hpp"
#include "settings/SettingsHairline.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsPageHeaderView.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsSecureFieldBox.hpp"
#include "settings/SettingsStatusBanner.hpp"
#include "settings/SettingsTextFieldBox.hpp"
#include "settings/SettingsToggleRow.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tovrin {

SettingsAiPage::SettingsAiPage(SettingsView& view, QWidget* parent) : SettingsPage(view, parent) {
    setObjectName(QStringLiteral("settingsPage_ai"));
    header_ = new SettingsPageHeaderView({}, this);
    column()->addWidget(header_);

    // Makes the slot for one boolean of AIConfig, chosen by a member pointer:
    // setFlag(&AIConfig::enabled) yields a slot that writes vault.aiConfig.enabled. The slot
    // copies the pointer, because setFlag's parameter is gone when the user toggles the row.
    const auto setFlag = [this](bool AIConfig::*flag) {
        return [this, flag](bool on) {
            store().changeVault([&](VaultData& vault) { vault.aiConfig.*flag = on; }, true);
        };
    };
    extraction_ = new SettingsCardView(QStringLiteral("sparkles"), {}, this);
    extraction_->setObjectName(QStringLiteral("aiExtractionCard"));
    enabled_ = new SettingsToggleRow({}, false, extraction_);
    enabled_->setObjectName(QStringLiteral("aiEnabledRow"));
    connect(enabled_, &SettingsToggleRow::toggleRequested, this, setFlag(&AIConfig::enabled));
    extraction_->body()->addWidget(enabled_);
    extraction_->body()->addWidget(new SettingsHairline(extraction_));
    autoExtract_ = new SettingsToggleRow({}, false, extraction_);
    autoExtract_->setObjectName(QStringLiteral("aiAutoExtractRow"));
    connect(autoExtract_, &SettingsToggleRow::toggleRequested, this,
            setFlag(&AIConfig::autoExtractOnSync));
    extraction_->body()->addWidget(autoExtract_);
    column()->addWidget(extraction_);

    endpoint_ = new SettingsCardView(QStringLiteral("cpu"), {}, this);
    endpoint_->setObjectName(QStringLiteral("aiEndpointCard"));
    endpoint_->setBodySpacing(11);
    // Each keystroke goes into the vault as typed; the store's debounce
    // collapses the saves.
    const auto bind = [this](SettingsFieldFrame* field, std::string AIConfig::*member) {
        // The same idea for the text members. A field bound here needs no save step of its own,
        // and runTest() can rely on the vault already holding what was typed.
        connect(field, &SettingsFieldFrame::textEdited, this, [this, member](const QString& text) {
            store().changeVault(
                [&](VaultData& vault) { vault.aiConfig.*member = text.toStdString(); }, true);
        });
    };
    baseURL_ = new SettingsTextFieldBox(QStringLiteral("https://api.openai.com/v1"));
    baseURL_->setObjectName(QStringLiteral("aiBaseURLField"));
    bind(baseURL_, &AIConfig::baseURL);
    model_ = new SettingsTextFieldBox(QStringLiteral("gpt-4o-mini"));
    model_->setObjectName(QStringLiteral("aiModelField"));
    bind(model_, &AIConfig::model);
    baseURLCaption_ = new CompactLabeledField({}, baseURL_, endpoint_);
    modelCaption_ = new CompactLabeledField({}, model_, endpoint_);
    modelCaption_->setFixedWidth(180);
    QHBoxLayout* first = CompactLabeledField::row();
    // The address takes all the width that the fixed 180 of the model field leaves.
    first->addWidget(baseURLCaption_, 1);
    first->addWidget(modelCaption_);
    endpoint_->body()->addLayout(first);
    // Created once and kept; refresh() passes it to showAddressWarning together with the current
    // address, so it follows edits of the address.
    baseURLWarning_ = addressWarning(endpoint_);
    baseURLWarning_->setObjectName(QStringLiteral("aiBaseURLWarning"));
    endpoint_->body()->addWidget(baseURLWarning_);

    const L10n text = l10n();
    apiKey_ = new SettingsSecureFieldBox(
        {.placeholder = qtText(text.optional()),
         .requireAuthToReveal = true,
         .onAuthorizeReveal =
             [this](std::function<void(bool)> answer) {
                 // The gate may answer late, after the page is gone; whileAlive ties the answer to
                 // the page.
                 store().revealGate().authenticateForReveal(whileAlive(this, std::move(answer)));
             },
         .onCopy =
             [this](const QString& key) {
                 // The label is asked for at the time of the copy, so it is in the language then
                 // in use and not the one the page was built with.
                 store().clipboard().copy(key.toStdString(), std::nullopt,
                                          std::string(l10n().apiKey()), AutoClear::afterDelay);
             },
         .scheduler = store().services().scheduler});
    apiKey_->setObjectName(QStringLiteral("aiApiKeyField"));
    bind(apiKey_, &AIConfig::apiKey);
    apiKeyCaption_ = new CompactLabeledField({}, apiKey_, endpoint_);
    test_ = new SettingsPillButton({}, QStringLiteral("waveform.path.ecg"),
                                   SettingsButtonVariant::primary, 30, endpoint_);
    test_->setObjectName(QStringLiteral("aiTestButton"));
    connect(test_, &QAbstractButton::clicked, this, &SettingsAiPage::runTest);
    QHBoxLayout* second = CompactLabeledField::row();
    second->addWidget(apiKeyCaption_, 1);
    // The button has no caption of its own, so it is aligned to the bottom of the row, beside the
    // key field.
    second->addWidget(test_, 0, Qt::AlignBottom);
    endpoint_->body()->addLayout(second);
    banner_ = new SettingsStatusBanner({}, endpoint_);
    banner_->setObjectName(QStringLiteral("aiTestBanner"));
    endpoint_->body()->addWidget(banner_);
    column()->addWidget(endpoint_);
    // A virtual call inside a constructor runs this class's version, even if a class derived from
    // this one overrides refresh().
    refresh();
}

// Reads only the vault and the view state and may be called at any time after construction. Texts
// are set again on each call, so a change of language needs no rebuilding.
void SettingsAiPage::refresh() {
    const L10n text = l10n();
    const AIConfig& config = store().vault().aiConfig;
    const SettingsViewState& state = this->state();
    header_->setTextIfChanged(qtText(text.ai()));
    extraction_->setTitle(qtText(text.aiExtraction()));
    enabled_->setTitle(pick("启用 AI 验证码提取", "Enable AI code extraction"));
    enabled_->setOn(config.enabled);
    autoExtract_->setTitle(pick("同步邮件时自动提取", "Auto-extract on mail sync"));
    autoExtract_->setOn(config.autoExtractOnSync);

    endpoint_->setTitle(pick("模型接口", "Endpoint"));
    baseURLCaption_->setLabel(qtText(text.baseURL()));
    modelCaption_->setLabel(qtText(text.model()));
    apiKeyCaption_->setLabel(qtText(text.apiKey()));
    baseURL_->setText(qtText(config.baseURL));
    showAddressWarning(baseURLWarning_, config.baseURL, text.unencryptedApiKeyAddress());
    model_->setText(qtText(config.model));
    apiKey_->setText(qtText(config.apiKey));
    apiKey_->setHelpTexts(pick("查看 API Key", "Reveal API Key"),
                          pick("隐藏 API Key", "Hide API Key"), qtText(text.copy()));
    test_->setTitle(state.isTestingAI ? pick("测试中…", "Testing…")
                                      : pick("测试连通性", "Test Connection"));
    // Disabled for as long as runTest() would turn a click away.
    test_->setEnabled(!state.isTestingAI);
    banner_->setVisible(state.aiTestStatus.has_value());
    // The message is set only when there is one, as reading an empty optional is undefined;
    // without a status the banner is hidden.
    if (state.aiTestStatus) {
        banner_->setMessage(qtText(*state.aiTestStatus));
    }
}

void SettingsAiPage::runTest() {
    SettingsViewState& state = this->state();
    // runTest() is public, so the disabled button alone would not stop a second test from starting
    // beside the first.
    if (state.isTestingAI) {
        return;
    }
    state.isTestingAI = true;
    // The old result goes before the new test starts, or the banner would still show it while the
    // button says that a test is running.
    state.aiTestStatus.reset();
    view().viewStateChanged();
    // No field values are passed on here: the typed address, model and key are already in the
    // vault.
    store().connectionTests().testAi(this, [this](BackgroundOutcome<std::string> outcome) {
        SettingsViewState& state = this->state();
        // One string carries both outcomes: a value "ready" shows as "✓ ready", an error "timeout"
        // as "✗ timeout".
        state.aiTestStatus = outcome.value ? "✓ " + *outcome.value : "✗ " + outcome.error;
        // Cleared after success and failure alike; if it stayed set, the check at the top would
        // refuse all later tests.
        state.isTestingAI = false;
        view().viewStateChanged();
    });
}

} // namespace tovrin
