/*
 * Builds the page that edits the vault's WebDAV settings and shows how the last test or sync went.
 * Controls are tied to the configuration through member pointers, so the same helpers bind, save
 * and reload different fields. Changes flow from a control into the store, and refresh() carries
 * the stored configuration and the view state back into the widgets. Connection tests keep their
 * progress and result in the shared view state, whereas the progress of a sync belongs to the
 * store and arrives by signal.
 */
#include "settings/SettingsSyncPage.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "settings/CompactLabeledField.hpp"
#include "settings/CompactTimestamp.hpp"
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
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace tovrin {

namespace {

// Returned without a parent; the layout it is added to takes ownership. The bottom alignment suits
// rows that put buttons beside fields with a label above them.
QHBoxLayout* bottomAlignedRow(int spacing) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->setAlignment(Qt::AlignBottom);
    return row;
}

} // namespace

// Creates the widgets with empty texts and leaves titles, labels, values and enabled states to the
// refresh() at the end. The order matters: card_ must exist before the field helpers run, because
// they use it as the parent, and refresh() must come after all the widgets it touches.
SettingsSyncPage::SettingsSyncPage(SettingsView& view, QWidget* parent)
    : SettingsPage(view, parent) {
    setObjectName(QStringLiteral("settingsPage_sync"));
    header_ = new SettingsPageHeaderView({}, this);
    column()->addWidget(header_);

    card_ = new SettingsCardView(QStringLiteral("arrow.triangle.2.circlepath"), {}, this);
    card_->setObjectName(QStringLiteral("webDavCard"));
    card_->setBodySpacing(12);
    QFont statusFont = DesignFont::monospaced(11, QFont::Medium);
    status_ = new SettingsLabel({}, statusFont, SettingsLabel::Tone::secondary, card_);
    status_->setObjectName(QStringLiteral("syncStatusLine"));
    card_->setTrailing(status_);

    enabled_ = new SettingsToggleRow({}, false, card_);
    enabled_->setObjectName(QStringLiteral("syncEnabledRow"));
    // The row reports the wish to switch; the stored flag is changed here, and refresh() sets the
    // row from the stored value.
    connect(enabled_, &SettingsToggleRow::toggleRequested, this,
            [this](bool on) { setFlag(&WebDavSyncConfig::enabled, on); });
    card_->body()->addWidget(enabled_);
    card_->body()->addWidget(new SettingsHairline(card_));
    autoSync_ = new SettingsToggleRow({}, false, card_);
    autoSync_->setObjectName(QStringLiteral("autoSyncOnSaveRow"));
    connect(autoSync_, &SettingsToggleRow::toggleRequested, this,
            [this](bool on) { setFlag(&WebDavSyncConfig::autoSyncOnSave, on); });
    card_->body()->addWidget(autoSync_);
    card_->body()->addWidget(new SettingsHairline(card_));

    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(11);
    urlLabel_ =
        new CompactLabeledField({}, addTextField(&WebDavSyncConfig::url, "syncUrlField"), card_);
    fields->addWidget(urlLabel_);
    urlWarning_ = addressWarning(card_);
    urlWarning_->setObjectName(QStringLiteral("syncUrlWarning"));
    fields->addWidget(urlWarning_);

    QHBoxLayout* account = bottomAlignedRow(10);
    usernameLabel_ = new CompactLabeledField(
        {}, addTextField(&WebDavSyncConfig::username, "syncUsernameField"), card_);
    passwordLabel_ = new CompactLabeledField(
        {},
        addSecureField(&WebDavSyncConfig::password, "syncPasswordField",
                       {"查看密码", "Reveal Password", "隐藏密码", "Hide Password"},
                       &L10n::password),
        card_);
    account->addWidget(usernameLabel_, 1);
    account->addWidget(passwordLabel_, 1);
    fields->addLayout(account);

    QHBoxLayout* passphrase = bottomAlignedRow(8);
    passphraseLabel_ = new CompactLabeledField(
        {},
        addSecureField(&WebDavSyncConfig::passphrase, "syncPassphraseField",
                       {"查看加密口令", "Reveal Passphrase", "隐藏加密口令", "Hide Passphrase"},
                       &L10n::encryptionPassphrase),
        card_);
    passphrase->addWidget(passphraseLabel_, 1);
    test_ = new SettingsPillButton({}, QStringLiteral("bolt.horizontal"),
                                   SettingsButtonVariant::secondary, 30, card_);
    test_->setObjectName(QStringLiteral("syncTestButton"));
    connect(test_, &QAbstractButton::clicked, this, &SettingsSyncPage::testConnection);
    syncNow_ = new SettingsPillButton({}, QStringLiteral("arrow.triangle.2.circlepath"),
                                      SettingsButtonVariant::primary, 30, card_);
    syncNow_->setObjectName(QStringLiteral("syncNowButton"));
    connect(syncNow_, &QAbstractButton::clicked, this, &SettingsSyncPage::syncNow);
    passphrase->addWidget(test_, 0, Qt::AlignBottom);
    passphrase->addWidget(syncNow_, 0, Qt::AlignBottom);
    fields->addLayout(passphrase);
    card_->body()->addLayout(fields);

    // An empty message would show as a failure, so the banner relies on the refresh() below to
    // hide it when there is nothing to report.
    banner_ = new SettingsStatusBanner({}, card_);
    banner_->setObjectName(QStringLiteral("syncStatusBanner"));
    card_->body()->addWidget(banner_);
    column()->addWidget(card_);

    // Brings the start and the end of a sync to the page, whichever part of the program began it.
    connect(&store(), &AppStore::isSyncingWebDavChanged, this, &SettingsSyncPage::refresh);
    refresh();
}

// The member pointer says which setting the box edits; the box is registered in fields_ by
// bindField(), which makes refresh() fill it.
SettingsTextFieldBox* SettingsSyncPage::addTextField(std::string WebDavSyncConfig::*field,
                                                     const char* objectName) {
    auto* box = new SettingsTextFieldBox({}, card_);
    box->setObjectName(QString::fromLatin1(objectName));
    bindField(box, field);
    return box;
}

// Like addTextField(), with the buttons' behaviour added: revealing goes through the store's
// reveal gate, and copying through the store's clipboard. The tooltips are kept in both languages
// so that they can follow a language change.
SettingsSecureFieldBox* SettingsSyncPage::addSecureField(std::string WebDavSyncConfig::*field,
                                                         const char* objectName,
                                                         const SecureFieldTexts& texts,
                                                         std::string_view (L10n::*label)() const) {
    SettingsSecureFieldBox::Options options;
    options.requireAuthToReveal = true;
    options.onAuthorizeReveal = [this, texts](std::function<void(bool)> done) {
        store().revealGate().authenticateForReveal(std::move(done));
    };
    // The label is a pointer to an L10n method and is called at the moment of copying, so its text
    // is in the language then in use.
    options.onCopy = [this, label](const QString& value) {
        store().clipboard().copy(value.toStdString(), std::nullopt, std::string((l10n().*label)()),
                                 AutoClear::afterDelay);
    };
    // Makes the reset of the copied state run on the view's scheduler; without one the box falls
    // back to Qt's timers.
    options.scheduler = view().scheduler();
    auto* box = new SettingsSecureFieldBox(std::move(options), card_);
    box->setObjectName(QString::fromLatin1(objectName));
    bindField(box, field);
    secureFields_.push_back({box, texts});
    return box;
}

// Registers the box for refresh() and chooses how its edits are saved. Ordinary fields are written
// at each edit. Fields that AppStore counts as part of the sync destination wait until editing
// ends and then go through changeSyncDestination(), which may refuse the value.
void SettingsSyncPage::bindField(SettingsFieldFrame* box, std::string WebDavSyncConfig::*field) {
    fields_.push_back({box, field});
    if (!AppStore::isSyncDestinationField(field)) {
        connect(box, &SettingsFieldFrame::textEdited, this, [this, field](const QString& typed) {
            std::string value = typed.toStdString();
            // An edit that leaves the stored value as it is causes no vault change and no save.
            if (store().vault().syncConfig.*field == value) {
                return;
            }
            // The lambda refers to the local value and moves from it, so it must run once, before
            // this handler returns.
            store().editVault(
                [&](VaultData& vault) { vault.syncConfig.*field = std::move(value); });
            store().persist(false);
        });
        return;
    }
    // Where the vault goes changes only with the owner's approval, asked
    // once the user is done typing; refused, the field shows the old value.
    // The prompt itself takes the focus and ends the editing again: one
    // question per value.
    auto asking = std::make_shared<std::optional<std::string>>();
    // The pending value is shared between this handler and the answer's callback, both of which
    // outlive bindField(). Example: the user leaves the field with "B" while "A" is stored, so "B"
    // is noted and asked about. When the prompt takes the focus, this runs again with "B", finds
    // it pending and returns.
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box, field, asking] {
        std::string value = box->text().toStdString();
        if (store().vault().syncConfig.*field == value || *asking == value) {
            return;
        }
        *asking = value;
        // The box may be gone by the time the answer comes; the guarded pointer then turns null
        // and the field is left alone.
        const QPointer<SettingsFieldFrame> guard(box);
        // The value is noted as pending before this call, so that even an answer given at once
        // finds it and clears it.
        store().changeSyncDestination(
            field, std::move(value), [this, guard, field, asking](bool applied) {
                // Cleared whatever the answer, so that entering the same value again after a
                // refusal asks again.
                asking->reset();
                if (guard && !applied) {
                    // Reads the vault at the time of the answer, not a copy from when the question
                    // was asked.
                    guard->setText(QString::fromStdString(store().vault().syncConfig.*field));
                }
            });
    });
}

// Saves a switch in a single store call, where the text fields edit first and persist afterwards.
void SettingsSyncPage::setFlag(bool WebDavSyncConfig::*flag, bool value) {
    store().changeVault([&](VaultData& vault) { vault.syncConfig.*flag = value; }, false);
}

// A recorded sync time takes precedence, even if the configuration is no longer complete. Without
// one, a complete configuration gives the "never" text and an incomplete one the "not configured"
// text.
std::string SettingsSyncPage::statusLine(const WebDavSyncConfig& config, const L10n& l10n) {
    if (config.lastSyncAt) {
        return std::string(l10n.lastSynced()) + " · " + compactTimestamp(*config.lastSyncAt);
    }
    return std::string(config.isConfigured() ? l10n.never() : l10n.notConfigured());
}

// Sets the texts that depend on the language but are not labels. The member pointer identifies the
// field: the address shows a fixed sample, the passphrase a request to enter one, and the
// remaining two, username and password, are marked optional.
void SettingsSyncPage::refreshFieldTexts() {
    const L10n text = l10n();
    for (const BoundField& bound : fields_) {
        QString placeholder;
        if (bound.field == &WebDavSyncConfig::url) {
            placeholder = QString::fromLatin1(urlPlaceholder);
        } else if (bound.field == &WebDavSyncConfig::passphrase) {
            placeholder = pick("输入口令", "Enter passphrase");
        } else {
            placeholder = qtText(text.optional());
        }
        if (bound.box->lineEdit()->placeholderText() != placeholder) {
            bound.box->lineEdit()->setPlaceholderText(placeholder);
        }
    }
    // The reveal and hide texts differ for each secure field, while the copy text is shared.
    for (const SecureField& secure : secureFields_) {
        secure.box->setHelpTexts(pick(secure.texts.revealZh, secure.texts.revealEn),
                                 pick(secure.texts.hideZh, secure.texts.hideEn),
                                 qtText(text.copy()));
    }
}

// Brings the whole page in line with the store and the view state, and can be called at any time
// after construction. Values are compared before the boxes are set, so calling it without a change
// leaves their contents alone.
void SettingsSyncPage::refresh() {
    const L10n text = l10n();
    const WebDavSyncConfig& config = store().vault().syncConfig;
    const SettingsViewState& viewState = state();
    const bool configured = config.isConfigured();

    header_->setTextIfChanged(qtText(text.sync()));
    card_->setTitle(qtText(text.webDavSync()));
    status_->setTextIfChanged(qtText(statusLine(config, text)));
    enabled_->setTitle(qtText(text.enableSync()));
    enabled_->setOn(config.enabled);
    autoSync_->setTitle(qtText(text.autoSyncOnSave()));
    autoSync_->setOn(config.autoSyncOnSave);
    urlLabel_->setLabel(qtText(text.url()));
    showAddressWarning(urlWarning_, config.url, text.unencryptedPasswordAddress());
    usernameLabel_->setLabel(qtText(text.username()));
    passwordLabel_->setLabel(qtText(text.password()));
    passphraseLabel_->setLabel(qtText(text.encryptionPassphrase()));
    refreshFieldTexts();
    for (const BoundField& bound : fields_) {
        // Only a change from elsewhere (a reload, a sync) reaches the box;
        // what is being typed is already there.
        const QString stored = qtText(config.*bound.field);
        if (bound.box->text() != stored) {
            bound.box->setText(stored);
        }
    }

    // A test and a sync have separate progress flags, so a running test disables its own button
    // and leaves the sync button usable, and the other way round. Both need a complete
    // configuration.
    test_->setTitle(viewState.isTestingSync ? pick("测试中…", "Testing…") : qtText(text.test()));
    test_->setEnabled(configured && !viewState.isTestingSync);
    const bool syncing = store().isSyncingWebDav();
    syncNow_->setTitle(qtText(syncing ? text.syncing() : text.syncNow()));
    syncNow_->setEnabled(configured && !syncing);

    // The result of a test wins over the stored error of the last sync. For example, after a
    // successful test the banner shows that success even though lastError is still set; once the
    // test status is cleared, the error shows again.
    std::optional<std::string> message = viewState.syncTestStatus;
    if (!message && config.lastError && !config.lastError->empty()) {
        // The cross is what makes the banner treat the line as a failure; it removes the mark and
        // the space before showing the text.
        message = "✗ " + text.coreError(*config.lastError);
    }
    // With no message the banner is hidden and keeps its previous text, because an empty message
    // would look like a failure.
    banner_->setVisible(message.has_value());
    if (message) {
        banner_->setMessage(qtText(*message));
    }
}

// Marks the test as running and clears the old result before the call starts, so the view can show
// both at once. The check at the top also covers calls that do not come from the button, which is
// disabled during a test.
void SettingsSyncPage::testConnection() {
    if (state().isTestingSync) {
        return;
    }
    state().isTestingSync = true;
    state().syncTestStatus.reset();
    view().viewStateChanged();
    store().connectionTests().testWebDav(this, [this](BackgroundOutcome<WebDavTestResult> outcome) {
        const L10n text = l10n();
        // The core reports every failure in the result; anything it
        // threw anyway is shown as one.
        const WebDavTestResult result = outcome.value.value_or(WebDavTestResult{});
        // Either branch starts the line with the mark that SettingsStatusBanner reads to tell
        // success from failure.
        std::string line;
        if (result.ok) {
            line = "✓ " + std::string(text.connected());
        } else {
            // A missing error and an empty one are treated alike: both give the general failure
            // text instead of a bare cross.
            const bool hasError = result.error && !result.error->empty();
            line =
                "✗ " + (hasError ? text.coreError(*result.error) : std::string(text.syncFailed()));
        }
        // The result and the end of the test are both stored before the view is told, so one
        // update shows the banner and enables the button again.
        state().syncTestStatus = std::move(line);
        state().isTestingSync = false;
        view().viewStateChanged();
    });
}

// Clears the test result first, since it would otherwise cover an error left by this sync. The
// vault is persisted before the sync is requested, and the sync's progress comes back through the
// signal connected in the constructor.
void SettingsSyncPage::syncNow() {
    state().syncTestStatus.reset();
    view().viewStateChanged();
    store().persist(false);
    store().syncWebDav(WebDavSyncMode::bidirectional, false);
}

} // namespace tovrin
