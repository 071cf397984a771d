/*
 * Offers the vault folder, encrypted backups, plaintext import and export of 2FA items, and a
 * prompt text to copy. The passphrase, the chosen format, the running export and the copied mark
 * live in the shared view state; handlers change it and call viewStateChanged(), and refresh()
 * turns it into texts and enabled buttons. File work goes to the store's backup actions after a
 * file dialog, and both exports first ask for the device owner. A plaintext export spans several
 * callbacks, with isExportingPlaintext set from the warning's confirmation until
 * finishPlaintextExport().
 */
#include "settings/SettingsBackupPage.hpp"

#include "core/text/TovrinPrompt.hpp"
#include "core/totp/TotpPlaintext.hpp"
#include "platform/FileReveal.hpp"
#include "settings/SettingsCardView.hpp"
#include "settings/SettingsDialogs.hpp"
#include "settings/SettingsGuideTextBox.hpp"
#include "settings/SettingsOptionPillButton.hpp"
#include "settings/SettingsPageHeaderView.hpp"
#include "settings/SettingsPathBox.hpp"
#include "settings/SettingsPillButton.hpp"
#include "settings/SettingsSecureFieldBox.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"
#include "state/Scheduler.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>

namespace tovrin {

namespace {

std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// The row is already in the card's body when it is returned, so the caller only adds widgets to it
// and does not own it.
QHBoxLayout* cardRow(SettingsCardView& card) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->setAlignment(Qt::AlignVCenter);
    card.body()->addLayout(row);
    return row;
}

// Makes a button without a title, since refresh() sets that in the current language. Symbol and
// object name are read as Latin-1, so they must not contain UTF-8 text.
SettingsPillButton* pill(const char* symbol, SettingsButtonVariant variant, qreal height,
                         const char* objectName, QWidget* parent) {
    auto* button = new SettingsPillButton({}, QString::fromLatin1(symbol), variant, height, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

} // namespace

SettingsBackupPage::SettingsBackupPage(SettingsView& view, QWidget* parent)
    : SettingsPage(view, parent) {
    setObjectName(QStringLiteral("settingsPage_backupCli"));
    header_ = new SettingsPageHeaderView({}, this);
    column()->addWidget(header_);

    folderCard_ = new SettingsCardView(QStringLiteral("folder"), {}, this);
    folderCard_->setObjectName(QStringLiteral("dataFolderCard"));
    QHBoxLayout* folder = cardRow(*folderCard_);
    path_ = new SettingsPathBox(folderCard_);
    path_->setObjectName(QStringLiteral("dataFolderPath"));
    folder->addWidget(path_, 1);
    reveal_ = pill("arrow.up.forward.square", SettingsButtonVariant::secondary, 30,
                   "revealDataFolderButton", folderCard_);
    connect(reveal_, &QAbstractButton::clicked, this, &SettingsBackupPage::revealDataFolder);
    folder->addWidget(reveal_);
    column()->addWidget(folderCard_);

    backupCard_ = new SettingsCardView(QStringLiteral("lock.doc"), {}, this);
    backupCard_->setObjectName(QStringLiteral("encryptedBackupCard"));
    QHBoxLayout* backup = cardRow(*backupCard_);
    SettingsSecureFieldBox::Options options;
    options.placeholder = pick("输入备份口令", "Backup passphrase");
    options.scheduler = view.scheduler();
    passphrase_ = new SettingsSecureFieldBox(std::move(options), backupCard_);
    passphrase_->setObjectName(QStringLiteral("backupPassphraseField"));
    // The typed text goes to the view state and not to the vault. Announcing each edit lets
    // refresh() switch the export and import buttons as soon as the passphrase becomes usable or
    // blank.
    connect(passphrase_, &SettingsFieldFrame::textEdited, this, [this](const QString& typed) {
        state().backupPassphrase = typed.toStdString();
        // Within the constructor, view is the parameter; this->view() reaches the page's accessor,
        // which still works when the slot runs later.
        this->view().viewStateChanged();
    });
    backup->addWidget(passphrase_, 1);
    exportBackup_ = pill("square.and.arrow.up", SettingsButtonVariant::primary, 30,
                         "exportBackupButton", backupCard_);
    connect(exportBackup_, &QAbstractButton::clicked, this, &SettingsBackupPage::exportBackup);
    backup->addWidget(exportBackup_);
    importBackup_ = pill("square.and.arrow.down", SettingsButtonVariant::secondary, 30,
                         "importBackupButton", backupCard_);
    connect(importBackup_, &QAbstractButton::clicked, this, &SettingsBackupPage::importBackup);
    backup->addWidget(importBackup_);
    column()->addWidget(backupCard_);

    plaintextCard_ =
        new SettingsCardView(QStringLiteral("arrow.left.arrow.right.circle"), {}, this);
    plaintextCard_->setObjectName(QStringLiteral("plaintextCard"));
    QHBoxLayout* plaintext = cardRow(*plaintextCard_);
    auto* formats = new QHBoxLayout;
    formats->setSpacing(6);
    // formatPills_ runs parallel to allTotpPlaintextFormats, and refresh() relies on equal
    // positions to find the selected one.
    for (std::size_t index = 0; index < std::size(allTotpPlaintextFormats); ++index) {
        const TotpPlaintextFormat format = allTotpPlaintextFormats[index];
        const QString title = format == TotpPlaintextFormat::twofas ? QStringLiteral("2FAS")
                                                                    : QStringLiteral("otpauth://");
        auto* option = new SettingsOptionPillButton(title, false, false, 30, plaintextCard_);
        option->setObjectName(QStringLiteral("plaintextFormat_") + qtText(rawValue(format)));
        // A pill only records the choice, and the export reads it when it starts. The format is
        // copied into the slot because it is local to this turn of the loop.
        connect(option, &QAbstractButton::clicked, this, [this, format] {
            state().plaintextExportFormat = format;
            this->view().viewStateChanged();
        });
        formatPills_[index] = option;
        formats->addWidget(option);
    }
    plaintext->addLayout(formats);
    plaintext->addStretch(1);
    plaintext->addSpacing(8);
    importPlaintext_ = pill("square.and.arrow.down", SettingsButtonVariant::secondary, 30,
                            "importPlaintextButton", plaintextCard_);
    connect(importPlaintext_, &QAbstractButton::clicked, this,
            &SettingsBackupPage::importPlaintext);
    plaintext->addWidget(importPlaintext_);
    exportPlaintext_ = pill("exclamationmark.triangle", SettingsButtonVariant::warning, 30,
                            "exportPlaintextButton", plaintextCard_);
    connect(exportPlaintext_, &QAbstractButton::clicked, this,
            &SettingsBackupPage::exportPlaintext);
    plaintext->addWidget(exportPlaintext_);
    column()->addWidget(plaintextCard_);

    promptCard_ = new SettingsCardView(QStringLiteral("terminal"), {}, this);
    promptCard_->setObjectName(QStringLiteral("aiPromptCard"));
    copyPrompt_ =
        pill("doc.on.doc", SettingsButtonVariant::primary, 28, "copyPromptButton", promptCard_);
    connect(copyPrompt_, &QAbstractButton::clicked, this, &SettingsBackupPage::copyAgentPrompt);
    promptCard_->setTrailing(copyPrompt_);
    prompt_ = new SettingsGuideTextBox(promptCard_);
    prompt_->setObjectName(QStringLiteral("aiPromptText"));
    promptCard_->body()->addWidget(prompt_);
    column()->addWidget(promptCard_);
    column()->addStretch(1);

    refresh();
}

SettingsBackupPage::~SettingsBackupPage() = default;

// A passphrase of spaces alone counts as none. Trimming serves this test only: " ab " passes and
// is handed on with its spaces, so the same spaces are needed at import.
bool SettingsBackupPage::hasPassphrase() const {
    return !QString::fromStdString(state().backupPassphrase).trimmed().isEmpty();
}

void SettingsBackupPage::refresh() {
    const L10n text = l10n();
    const SettingsViewState& viewState = state();
    header_->setTextIfChanged(qtText(text.backupAndCLI()));

    folderCard_->setTitle(qtText(text.dataFolder()));
    path_->setPath(QString::fromStdString(store().vaultFilePath().string()));
    reveal_->setTitle(qtText(text.showInFileManager()));

    backupCard_->setTitle(qtText(text.encryptedBackup()));
    passphrase_->lineEdit()->setPlaceholderText(pick("输入备份口令", "Backup passphrase"));
    passphrase_->setHelpTexts(pick("显示", "Show"), pick("隐藏", "Hide"), {});
    // After a keystroke both sides are already equal and the field is left alone; setting its text
    // again on each edit could move the cursor. It is written only when the state was changed from
    // elsewhere.
    if (passphrase_->text().toStdString() != viewState.backupPassphrase) {
        passphrase_->setText(QString::fromStdString(viewState.backupPassphrase));
    }
    exportBackup_->setTitle(pick("导出备份", "Export"));
    importBackup_->setTitle(pick("导入备份", "Import"));
    exportBackup_->setEnabled(hasPassphrase());
    importBackup_->setEnabled(hasPassphrase());

    plaintextCard_->setTitle(qtText(text.twoFAImportAndExport()));
    // The selection is worked out for all pills from the one stored format, so choosing one also
    // clears the other.
    for (std::size_t index = 0; index < formatPills_.size(); ++index) {
        formatPills_[index]->setSelected(allTotpPlaintextFormats[index] ==
                                         viewState.plaintextExportFormat);
    }
    importPlaintext_->setTitle(pick("导入明文", "Import"));
    exportPlaintext_->setTitle(viewState.isExportingPlaintext ? pick("验证中…", "Verifying…")
                                                              : pick("导出明文", "Export"));
    // Off while an export is running, and also when the vault has no 2FA items to write.
    exportPlaintext_->setEnabled(!viewState.isExportingPlaintext && !store().vault().totps.empty());

    promptCard_->setTitle(qtText(text.aiPrompt()));
    // Title and symbol follow the same flag, so they change to the copied look and back together.
    copyPrompt_->setTitle(qtText(viewState.copiedAiPrompt ? text.copied() : text.copyPrompt()));
    copyPrompt_->setSymbol(viewState.copiedAiPrompt ? QStringLiteral("checkmark")
                                                    : QStringLiteral("doc.on.doc"));
    // The prompt exists in two languages and is chosen anew on each refresh; copyAgentPrompt()
    // makes the same call, so what is copied matches what is shown.
    prompt_->setText(qtText(TovrinPrompt::agentPrompt(text.isEnglish())));
}

void SettingsBackupPage::revealDataFolder() {
    // The path box shows the vault file itself, while this opens the folder that holds it.
    const auto folder = store().vaultFilePath().parent_path();
    if (!FileReveal::revealInFileManager(QString::fromStdString(folder.string()))) {
        store().showToast(l10n().pick("无法打开数据目录", "Could not open the data folder"),
                          ToastKind::failure);
    }
}

void SettingsBackupPage::exportBackup() {
    // The buttons are disabled without a passphrase, but the method keeps the rule for other
    // callers too.
    if (!hasPassphrase()) {
        return;
    }
    // An export always asks: the reveal grace does not cover a copy of the
    // whole vault. A refusal's reason is shown by the store.
    store().revealGate().askDeviceOwner(
        OwnerCheckPurpose::exportData, whileAlive(this, [this](const DeviceOwnerVerdict& verdict) {
            if (!verdict.approved()) {
                return;
            }
            // The file dialog opens only after approval, so a refused export never gets as far as
            // choosing a file. Closing it without a choice ends the export with nothing written.
            const auto chosen = SettingsDialogs::saveFile(this, pick("导出备份", "Export Backup"),
                                                          QStringLiteral("tovrin-backup.tvk"));
            if (chosen) {
                store().backupActions().exportBackup(localPath(*chosen), state().backupPassphrase,
                                                     this);
            }
        }));
}

void SettingsBackupPage::importBackup() {
    if (!hasPassphrase()) {
        return;
    }
    // The dialog gives no value when it is cancelled, and then nothing is imported. The store's
    // action does the reading with the passphrase from the view state.
    const auto chosen = SettingsDialogs::openFile(this, pick("导入备份", "Import Backup"));
    if (chosen) {
        store().backupActions().importBackup(localPath(*chosen), state().backupPassphrase, this);
    }
}

// Needs no passphrase, and the format pills play no part: only the chosen path is passed on. The
// filter offers text, JSON and 2FAS files by their endings.
void SettingsBackupPage::importPlaintext() {
    const auto chosen = SettingsDialogs::openFile(
        this, pick("导入明文 2FA", "Import Plaintext 2FA"),
        pick("2FA 文件", "2FA files") + QStringLiteral(" (*.txt *.text *.json *.2fas)"));
    if (chosen) {
        store().backupActions().importPlaintext(localPath(*chosen), this);
    }
}

void SettingsBackupPage::exportPlaintext() {
    // A second export must not start while the first waits for the owner check, the file dialog or
    // the write.
    if (state().isExportingPlaintext) {
        return;
    }
    // What is counted in the audit record is exactly what goes into the file.
    std::vector<TotpItem> items = store().vault().totps;
    const L10n text = l10n();
    // refresh() disables the button for an empty vault; a direct call gets a message here instead
    // of an empty file.
    if (items.empty()) {
        store().showToast(std::string(text.noTwoFAItems()), ToastKind::info);
        return;
    }
    // Format, label and count are fixed now, together with the copied items. Choosing another pill
    // during the owner check therefore changes neither the file nor its audit record.
    const TotpPlaintextFormat format = state().plaintextExportFormat;
    const std::string label(text.formatLabel(format));
    const std::string count = std::to_string(items.size());
    // Asked before the running flag is set, so cancelling here leaves nothing to undo.
    if (!SettingsDialogs::confirmWarning(this, qtText(text.exportUnencryptedSecrets()),
                                         qtText(text.plaintextFileWarning()),
                                         qtText(text.continueExport()), qtText(text.cancel()))) {
        return;
    }
    // From here on each way out has to reach finishPlaintextExport(): the denied check, the
    // cancelled file dialog and the finished write. A path that misses it would leave the button
    // disabled and the check at the top refusing new exports.
    state().isExportingPlaintext = true;
    view().viewStateChanged();

    store().revealGate().askDeviceOwner(
        OwnerCheckPurpose::exportData,
        whileAlive(this, [this, items = std::move(items), format, label = std::move(label),
                          count = std::move(count)](const DeviceOwnerVerdict& verdict) {
            const L10n text = l10n();
            BackupActions& actions = store().backupActions();
            if (!verdict.approved()) {
                // Only an explicit refusal is logged as a failed authentication; any other outcome
                // without approval is logged as cancelled.
                const bool refused = verdict.outcome == OwnerCheckOutcome::refused;
                // The store's toast already says why; the audit log keeps
                // the refusal.
                actions.recordPlaintextExport(
                    false, (refused ? text.pick("身份验证未通过", "Auth failed")
                                    : text.pick("身份验证取消", "Auth cancelled")) +
                               " · " + label);
                finishPlaintextExport();
                return;
            }
            // Recorded on approval, before a file is chosen, so the entry stays even if the dialog
            // is then cancelled. With three items the English text is "Export 3 2FA · " followed
            // by the format's label.
            actions.recordPlaintextExport(
                true,
                text.pick("导出 " + count + " 条 2FA · ", "Export " + count + " 2FA · ") + label);
            // The dot is part of the literal, so fileExtension has to supply the ending without
            // one.
            const QString proposed = QStringLiteral("tovrin-2fa.") + qtText(fileExtension(format));
            const auto chosen = SettingsDialogs::saveFile(
                this, pick("导出明文 2FA", "Export Plaintext 2FA"), proposed);
            if (!chosen) {
                finishPlaintextExport();
                return;
            }
            // Writes the items copied at the start, not the vault's present ones, so the number in
            // the record holds. The flag is cleared by the completion callback and not right after
            // this call.
            actions.exportPlaintext(items, format, localPath(*chosen), this,
                                    [this] { finishPlaintextExport(); });
        }));
}

// The flag is cleared before the view is told, so that a refresh caused by the call already sees
// the export as over.
void SettingsBackupPage::finishPlaintextExport() {
    state().isExportingPlaintext = false;
    view().viewStateChanged();
}

void SettingsBackupPage::copyAgentPrompt() {
    const L10n text = l10n();
    // The prompt is meant to be pasted elsewhere and is also shown openly on the page, so unlike
    // the API key it is not cleared from the clipboard after a delay.
    store().clipboard().copy(TovrinPrompt::agentPrompt(text.isEnglish()), std::nullopt,
                             std::nullopt, AutoClear::never);
    store().showToast(std::string(text.copiedAIPrompt()), ToastKind::success);
    state().copiedAiPrompt = true;
    view().viewStateChanged();
    // Puts the button back to its normal title and symbol after copiedPromptDuration. The timer is
    // kept in a member so that it outlives this call, and whileAlive ties its callback to the
    // page.
    copiedResets_.push_back(
        view().scheduler()->after(copiedPromptDuration, whileAlive(this, [this] {
                                      state().copiedAiPrompt = false;
                                      view().viewStateChanged();
                                  })));
}

} // namespace tovrin
