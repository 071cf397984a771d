/*
 * Builds the form for a new IMAP account and ties its widgets to the settings view's state. The
 * input handlers write what was typed or chosen into that state and then call viewStateChanged();
 * refresh() goes the other way and sets titles, texts, selection and enabled state from it. Both
 * buttons lead to runTest(), which marks a test as running, starts the connection test and, in its
 * callback, stores the result and, for Save, adds the account to the vault. The constructor leaves
 * captions and button titles empty, so refresh() has to run before the form is readable.
 */
#include "settings/AddAccountForm.hpp"

#include "settings/CompactLabeledField.hpp"
#include "settings/ImapAccountForm.hpp"
#include "settings/SettingsHairline.hpp"
#include "settings/SettingsOptionPillButton.hpp"
#include "settings/SettingsPage.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsSecureFieldBox.hpp"
#include "settings/SettingsStatusBanner.hpp"
#include "settings/SettingsTextFieldBox.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tovrin {

AddAccountForm::AddAccountForm(SettingsView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("addAccountForm"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // presetPills_ has room for seven entries, so a longer preset list needs a larger array in the
    // header too.
    for (std::size_t index = 0; index < ImapAccountForm::presets.size(); ++index) {
        const ImapProviderPreset preset = ImapAccountForm::presets[index];
        auto* pill = new SettingsOptionPillButton({}, false, true, 28, this);
        pill->setObjectName(QStringLiteral("presetPill_") + qtText(rawValue(preset)));
        // A small minimum lets a pill shrink below its title's width, so that the equal column
        // stretches set below can keep the four columns alike.
        pill->setMinimumWidth(10);
        // The preset is captured by value, because the loop's variable is gone by the time of a
        // click.
        connect(pill, &QAbstractButton::clicked, this, [this, preset] {
            ImapAccountForm::choosePreset(view_.state(), preset);
            view_.viewStateChanged();
        });
        presetPills_[index] = pill;
        // Four pills to a row: index 5 gives 5 / 4 = 1 and 5 % 4 = 1, the second row and second
        // column.
        grid->addWidget(pill, int(index / 4), int(index % 4));
    }
    for (int column = 0; column < 4; ++column) {
        grid->setColumnStretch(column, 1);
    }
    stack->addLayout(grid);
    stack->addWidget(new SettingsHairline(this));

    email_ = new SettingsTextFieldBox(QStringLiteral("name@example.com"));
    email_->setObjectName(QStringLiteral("newEmailField"));
    connect(email_, &SettingsTextFieldBox::textEdited, this, [this](const QString& text) {
        // Email and host edits go through ImapAccountForm, while the password, port and label are
        // written straight into the state.
        ImapAccountForm::emailEdited(view_.state(), text.toStdString());
        edited();
    });
    password_ = new SettingsSecureFieldBox({.placeholder = {},
                                            .requireAuthToReveal = false,
                                            .onAuthorizeReveal = {},
                                            .onCopy = {},
                                            .scheduler = view.store().services().scheduler});
    password_->setObjectName(QStringLiteral("newPasswordField"));
    connect(password_, &SettingsSecureFieldBox::textEdited, this, [this](const QString& text) {
        view_.state().newPassword = text.toStdString();
        edited();
    });
    emailCaption_ = new CompactLabeledField({}, email_, this);
    passwordCaption_ = new CompactLabeledField({}, password_, this);
    QHBoxLayout* first = CompactLabeledField::row();
    first->addWidget(emailCaption_, 1);
    first->addWidget(passwordCaption_, 1);
    stack->addLayout(first);

    host_ = new SettingsTextFieldBox(QStringLiteral("imap.example.com"));
    host_->setObjectName(QStringLiteral("newHostField"));
    connect(host_, &SettingsTextFieldBox::textEdited, this, [this](const QString& text) {
        ImapAccountForm::hostEdited(view_.state(), text.toStdString());
        edited();
    });
    port_ = new SettingsTextFieldBox(QStringLiteral("993"));
    port_->setObjectName(QStringLiteral("newPortField"));
    connect(port_, &SettingsTextFieldBox::textEdited, this, [this](const QString& text) {
        view_.state().newPort = text.toStdString();
        edited();
    });
    label_ = new SettingsTextFieldBox({});
    label_->setObjectName(QStringLiteral("newLabelField"));
    connect(label_, &SettingsTextFieldBox::textEdited, this, [this](const QString& text) {
        view_.state().newLabel = text.toStdString();
        edited();
    });
    hostCaption_ = new CompactLabeledField({}, host_, this);
    portCaption_ = new CompactLabeledField({}, port_, this);
    // Port and label keep fixed widths, so the host field takes up the remaining width of the row.
    portCaption_->setFixedWidth(72);
    labelCaption_ = new CompactLabeledField({}, label_, this);
    labelCaption_->setFixedWidth(120);
    QHBoxLayout* second = CompactLabeledField::row();
    second->addWidget(hostCaption_, 1);
    second->addWidget(portCaption_);
    second->addWidget(labelCaption_);
    stack->addLayout(second);

    banner_ = new SettingsStatusBanner({}, this);
    banner_->setObjectName(QStringLiteral("imapTestBanner"));
    stack->addWidget(banner_);
    stack->addSpacing(2);
    stack->addWidget(new SettingsHairline(this));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    test_ = new SettingsPillButton({}, QStringLiteral("bolt.horizontal"),
                                   SettingsButtonVariant::secondary, 30, this);
    test_->setObjectName(QStringLiteral("imapTestButton"));
    connect(test_, &QAbstractButton::clicked, this, [this] { runTest(false); });
    save_ = new SettingsPillButton({}, QStringLiteral("checkmark"), SettingsButtonVariant::primary,
                                   30, this);
    save_->setObjectName(QStringLiteral("imapSaveButton"));
    // Save takes the same path as Test; the flag only decides what happens after a successful
    // connection.
    connect(save_, &QAbstractButton::clicked, this, [this] { runTest(true); });
    buttons->addWidget(test_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    stack->addLayout(buttons);
}

// Called after a handler has written to the state, so whoever reacts to the change sees the new
// value.
void AddAccountForm::edited() {
    view_.viewStateChanged();
}

// Sets the whole form from the state and the current language. It keeps no copy of the field
// texts, so a value that never reached the state is replaced here.
void AddAccountForm::refresh() {
    const L10n l10n = view_.store().l10n();
    const SettingsViewState& state = view_.state();
    for (std::size_t index = 0; index < ImapAccountForm::presets.size(); ++index) {
        const ImapProviderPreset preset = ImapAccountForm::presets[index];
        presetPills_[index]->setTitle(qtText(ImapAccountForm::presetTitle(preset, l10n)));
        presetPills_[index]->setSelected(preset == state.newPreset);
    }
    emailCaption_->setLabel(qtText(l10n.email()));
    passwordCaption_->setLabel(qtText(l10n.password()));
    password_->setHelpTexts(qtText(l10n.pick("显示", "Show")), qtText(l10n.pick("隐藏", "Hide")),
                            {});
    hostCaption_->setLabel(qtText(l10n.host()));
    portCaption_->setLabel(qtText(l10n.port()));
    labelCaption_->setLabel(qtText(l10n.label()));
    password_->lineEdit()->setPlaceholderText(
        qtText(l10n.pick("应用专用密码或授权码", "App password")));
    label_->lineEdit()->setPlaceholderText(qtText(l10n.optional()));
    email_->setText(qtText(state.newEmail));
    password_->setText(qtText(state.newPassword));
    host_->setText(qtText(state.newHost));
    port_->setText(qtText(state.newPort));
    label_->setText(qtText(state.newLabel));

    // The banner takes up its place only while there is a result; runTest() clears the result when
    // a new test starts.
    banner_->setVisible(state.imapTestStatus.has_value());
    if (state.imapTestStatus) {
        banner_->setMessage(qtText(*state.imapTestStatus));
    }
    test_->setTitle(state.isTestingImap ? qtText(l10n.pick("测试中…", "Testing…"))
                                        : qtText(l10n.pick("测试连接", "Test Connection")));
    save_->setTitle(qtText(l10n.save()));
    // Decides whether both buttons are enabled. runTest() checks the same condition again before
    // it does anything.
    const bool complete = ImapAccountForm::isComplete(state);
    // Qt sends the focus of a button being disabled on to the next control,
    // where the next key press would act; the form holds it while the test
    // runs and hands it back to the button after.
    SettingsPillButton* focused = test_->hasFocus() ? test_ : save_->hasFocus() ? save_ : nullptr;
    // The focus must move before setEnabled(false) below. When Save is pressed, save_ is
    // remembered and the form takes the focus. A further refresh during the test finds neither
    // button focused and so leaves focusReturn_ as it is.
    if (!complete && focused != nullptr) {
        focusReturn_ = focused;
        setFocusPolicy(Qt::ClickFocus);
        setFocus(Qt::OtherFocusReason);
    }
    test_->setEnabled(complete);
    save_->setEnabled(complete);
    // Runs after the buttons are enabled, because a disabled widget cannot take the focus. If the
    // user has meanwhile gone to another field, hasFocus() is false and the focus stays there; the
    // remembered button is dropped either way.
    if (complete && focusReturn_ != nullptr) {
        if (hasFocus()) {
            focusReturn_->setFocus(Qt::OtherFocusReason);
        }
        setFocusPolicy(Qt::NoFocus);
        focusReturn_ = nullptr;
    }
}

// Checks the form, starts the test and returns; the outcome is handled in the callback. An
// incomplete form is ignored silently, while a port that cannot be used puts a message in the
// banner without starting a test.
void AddAccountForm::runTest(bool add) {
    SettingsViewState& state = view_.state();
    if (!ImapAccountForm::isComplete(state)) {
        return;
    }
    const L10n l10n = view_.store().l10n();
    const std::optional<std::int64_t> port = ImapAccountForm::port(state.newPort);
    if (!port) {
        state.imapTestStatus = "✗ " + l10n.pick("端口无效", "Invalid port");
        view_.viewStateChanged();
        return;
    }
    // The flag is set and the old result cleared before the change is announced, so the form shows
    // the running test and no outdated message.
    state.isTestingImap = true;
    state.imapTestStatus.reset();
    view_.viewStateChanged();
    // A snapshot of the form, captured by value in the callback. Edits made while the test runs
    // therefore cannot alter the account that is added: it is the one that was tested.
    ImapAccount tried = ImapAccountForm::account(state, *port, l10n);
    view_.store().connectionTests().testImap(
        tried, this, [this, add, tried](BackgroundOutcome<ImapTestResult> outcome) {
            // State, store and texts are fetched again here instead of being captured, so the
            // message appears in the language in use when the test ends.
            SettingsViewState& state = view_.state();
            AppStore& store = view_.store();
            const L10n l10n = store.l10n();
            // An outcome without a value is replaced by a default-constructed result, so the code
            // below has a single type to deal with. A missing message count is shown as 0.
            const ImapTestResult result = outcome.value.value_or(ImapTestResult{});
            if (result.ok) {
                const std::string count = std::to_string(result.messageCount.value_or(0));
                state.imapTestStatus = l10n.pick("✓ 连接成功 · " + count + " 封邮件",
                                                 "✓ Connected · " + count + " messages");
                if (add) {
                    const ImapAccount& account = tried;
                    // A refused account stays in the form, to be added later.
                    if (store.changeVault(
                            [&](VaultData& vault) { vault.imapAccounts.push_back(account); }, true,
                            store.toastWhenSaved(l10n.pick("已添加 ", "Added ") +
                                                 account.username))) {
                        // Clears only what belongs to the account just added. Host, port and the
                        // chosen preset stay, ready for another account with the same provider.
                        state.newEmail.clear();
                        state.newPassword.clear();
                        state.newLabel.clear();
                    }
                }
            } else {
                // Uses the specific error when the result carries one, and a general message
                // otherwise.
                state.imapTestStatus =
                    "✗ " + (result.error ? l10n.coreError(*result.error)
                                         : l10n.pick("连接失败", "Connection failed"));
            }
            // Reached after success and failure alike, and before the announcement, so that the
            // refreshed form no longer shows a running test.
            state.isTestingImap = false;
            view_.viewStateChanged();
        });
}

} // namespace tovrin
