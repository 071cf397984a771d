#include "settings/SettingsBackupPage.hpp"

#include "core/base/CoreError.hpp"
#include "core/base/ItemId.hpp"
#include "core/base/Wipe.hpp"
#include "core/text/TovrinPrompt.hpp"
#include "core/totp/TotpPlaintext.hpp"
#include "core/vault/SecureFile.hpp"
#include "core/vault/VaultRepository.hpp"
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
#include "state/Scheduler.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <fstream>

namespace tovrin {

namespace {

// The text a person should see for a failure of the core or of the files,
// in the interface's language.
std::string describe(std::exception_ptr error, const L10n& text) {
    try {
        std::rethrow_exception(error);
    } catch (const CoreError& failure) {
        return text.coreError(failure.description());
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "?";
    }
}

// The whole file, refused when it is larger than `limit` (the file is read
// only that far, so a huge or endless file costs nothing).
std::string readLimited(const std::filesystem::path& path, std::int64_t limit, const L10n& l10n) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw GenericError("SettingsBackupPage", 1,
                           l10n.pick("无法读取文件", "The file cannot be read"));
    }
    std::string bytes(static_cast<std::size_t>(limit) + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) {
        throw GenericError("SettingsBackupPage", 1,
                           l10n.pick("无法读取文件", "The file cannot be read"));
    }
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (static_cast<std::int64_t>(bytes.size()) > limit) {
        throw GenericError(
            "SettingsBackupPage", 2,
            l10n.pick("文件过大（最多 16 MiB）", "The file is too large (16 MiB at most)"));
    }
    return bytes;
}

std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

QHBoxLayout* cardRow(SettingsCardView& card) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->setAlignment(Qt::AlignVCenter);
    card.body()->addLayout(row);
    return row;
}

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
    connect(passphrase_, &SettingsFieldFrame::textEdited, this, [this](const QString& typed) {
        state().backupPassphrase = typed.toStdString();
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
    for (std::size_t index = 0; index < std::size(allTotpPlaintextFormats); ++index) {
        const TotpPlaintextFormat format = allTotpPlaintextFormats[index];
        const QString title = format == TotpPlaintextFormat::twofas ? QStringLiteral("2FAS")
                                                                    : QStringLiteral("otpauth://");
        auto* option = new SettingsOptionPillButton(title, false, false, 30, plaintextCard_);
        option->setObjectName(QStringLiteral("plaintextFormat_") + qtText(rawValue(format)));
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

bool SettingsBackupPage::hasPassphrase() const {
    return !QString::fromStdString(state().backupPassphrase).trimmed().isEmpty();
}

void SettingsBackupPage::refresh() {
    const L10n text = l10n();
    const SettingsViewState& viewState = state();
    header_->setTextIfChanged(qtText(text.backupAndCLI()));

    folderCard_->setTitle(qtText(text.dataFolder()));
    path_->setPath(QString::fromStdString(store().storage().repository().vaultURL().string()));
    reveal_->setTitle(qtText(text.showInFileManager()));

    backupCard_->setTitle(qtText(text.encryptedBackup()));
    passphrase_->lineEdit()->setPlaceholderText(pick("输入备份口令", "Backup passphrase"));
    passphrase_->setHelpTexts(pick("显示", "Show"), pick("隐藏", "Hide"), {});
    if (passphrase_->text().toStdString() != viewState.backupPassphrase) {
        passphrase_->setText(QString::fromStdString(viewState.backupPassphrase));
    }
    exportBackup_->setTitle(pick("导出备份", "Export"));
    importBackup_->setTitle(pick("导入备份", "Import"));
    exportBackup_->setEnabled(hasPassphrase());
    importBackup_->setEnabled(hasPassphrase());

    plaintextCard_->setTitle(qtText(text.twoFAImportAndExport()));
    for (std::size_t index = 0; index < formatPills_.size(); ++index) {
        formatPills_[index]->setSelected(allTotpPlaintextFormats[index] ==
                                         viewState.plaintextExportFormat);
    }
    importPlaintext_->setTitle(pick("导入明文", "Import"));
    exportPlaintext_->setTitle(viewState.isExportingPlaintext ? pick("验证中…", "Verifying…")
                                                              : pick("导出明文", "Export"));
    exportPlaintext_->setEnabled(!viewState.isExportingPlaintext && !store().vault().totps.empty());

    promptCard_->setTitle(qtText(text.aiPrompt()));
    copyPrompt_->setTitle(qtText(viewState.copiedAiPrompt ? text.copied() : text.copyPrompt()));
    copyPrompt_->setSymbol(viewState.copiedAiPrompt ? QStringLiteral("checkmark")
                                                    : QStringLiteral("doc.on.doc"));
    prompt_->setText(qtText(TovrinPrompt::agentPrompt(text.isEnglish())));
}

void SettingsBackupPage::revealDataFolder() {
    const auto folder = store().storage().repository().dataDirectory();
    if (!FileReveal::revealInFileManager(QString::fromStdString(folder.string()))) {
        store().showToast(l10n().pick("无法打开数据目录", "Could not open the data folder"),
                          ToastKind::failure);
    }
}

void SettingsBackupPage::exportBackup() {
    if (!hasPassphrase()) {
        return;
    }
    QPointer<SettingsBackupPage> self(this);
    // An export always asks: the reveal grace does not cover a copy of the
    // whole vault. A refusal's reason is shown by the store.
    store().revealGate().askDeviceOwner(
        OwnerCheckPurpose::exportData, [self](const DeviceOwnerVerdict& verdict) {
            if (!self || !verdict.approved()) {
                return;
            }
            const auto chosen = SettingsDialogs::saveFile(
                self, self->pick("导出备份", "Export Backup"), QStringLiteral("tovrin-backup.tvk"));
            if (!chosen) {
                return;
            }
            const std::string passphrase = self->state().backupPassphrase;
            const QString name = QFileInfo(*chosen).fileName();
            const auto destination = localPath(*chosen);
            self->store().runVaultWritingOperation(
                VaultWriter::backup,
                [destination, passphrase](VaultRepository& repository, std::stop_token) {
                    repository.exportBackup(destination, passphrase);
                },
                [self, name](std::exception_ptr error, bool) {
                    if (!self) {
                        return;
                    }
                    const L10n text = self->l10n();
                    if (error) {
                        self->store().showToast(describe(error, text), ToastKind::failure);
                    } else {
                        self->store().showToast(text.pick("已导出 ", "Exported ") +
                                                    name.toStdString(),
                                                ToastKind::success);
                    }
                });
        });
}

void SettingsBackupPage::importBackup() {
    if (!hasPassphrase()) {
        return;
    }
    const auto chosen = SettingsDialogs::openFile(this, pick("导入备份", "Import Backup"));
    if (!chosen) {
        return;
    }
    const std::string passphrase = state().backupPassphrase;
    const auto source = localPath(*chosen);
    QPointer<SettingsBackupPage> self(this);
    store().runVaultWritingOperation(
        VaultWriter::backup,
        [source, passphrase](VaultRepository& repository, std::stop_token) {
            repository.importBackup(source, passphrase, true);
        },
        [self](std::exception_ptr error, bool reloaded) {
            if (!self) {
                return;
            }
            if (error) {
                self->store().showToast(describe(error, self->l10n()), ToastKind::failure);
            } else if (reloaded) {
                self->store().showToast(self->l10n().pick("已导入备份", "Backup imported"),
                                        ToastKind::success);
            }
            // Not reloaded: the store has said why the vault could not be read.
        });
}

void SettingsBackupPage::importPlaintext() {
    const auto chosen = SettingsDialogs::openFile(
        this, pick("导入明文 2FA", "Import Plaintext 2FA"),
        pick("2FA 文件", "2FA files") + QStringLiteral(" (*.txt *.text *.json *.2fas)"));
    if (!chosen) {
        return;
    }
    struct Outcome {
        std::vector<TotpItem> items;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    const L10n text = l10n();
    QPointer<SettingsBackupPage> self(this);
    store().runInBackground(
        [outcome, path = localPath(*chosen), text](std::stop_token) {
            try {
                outcome->items =
                    TotpEngine::importPlaintext(readLimited(path, maxPlaintextImportBytes, text));
            } catch (...) {
                outcome->error = std::current_exception();
            }
        },
        [self, outcome] {
            if (!self) {
                return;
            }
            AppStore& store = self->store();
            const L10n text = self->l10n();
            if (outcome->error) {
                store.showToast(describe(outcome->error, text), ToastKind::failure);
            } else if (outcome->items.empty()) {
                store.showToast(text.pick("未识别到有效 2FA", "No valid 2FA items found"),
                                ToastKind::info);
            } else {
                store.importTotpItems(outcome->items,
                                      text.pick("2FA 已全部存在", "All 2FA items already exist"));
            }
        });
}

void SettingsBackupPage::exportPlaintext() {
    if (state().isExportingPlaintext) {
        return;
    }
    // What is counted in the audit record is exactly what goes into the file.
    std::vector<TotpItem> items = store().vault().totps;
    const L10n text = l10n();
    if (items.empty()) {
        store().showToast(std::string(text.noTwoFAItems()), ToastKind::info);
        return;
    }
    const TotpPlaintextFormat format = state().plaintextExportFormat;
    const std::string label(text.formatLabel(format));
    const std::string count = std::to_string(items.size());
    if (!SettingsDialogs::confirmWarning(this, qtText(text.exportUnencryptedSecrets()),
                                         qtText(text.plaintextFileWarning()),
                                         qtText(text.continueExport()), qtText(text.cancel()))) {
        return;
    }
    state().isExportingPlaintext = true;
    view().viewStateChanged();

    QPointer<SettingsBackupPage> self(this);
    store().revealGate().askDeviceOwner(
        OwnerCheckPurpose::exportData,
        [self, items = std::move(items), format, label, count](const DeviceOwnerVerdict& verdict) {
            if (!self) {
                return;
            }
            const L10n text = self->l10n();
            if (verdict.approved()) {
                std::string detail =
                    text.pick("导出 " + count + " 条 2FA · ", "Export " + count + " 2FA · ") +
                    label;
                self->recordPlaintextExport(true, std::move(detail), [self, items, format] {
                    const QString proposed =
                        QStringLiteral("tovrin-2fa.") + qtText(fileExtension(format));
                    const auto chosen = SettingsDialogs::saveFile(
                        self, self->pick("导出明文 2FA", "Export Plaintext 2FA"), proposed);
                    if (!chosen) {
                        self->finishPlaintextExport();
                        return;
                    }
                    self->writePlaintextFile(items, format, *chosen);
                });
                return;
            }
            const bool refused = verdict.outcome == OwnerCheckOutcome::refused;
            std::string detail = (refused ? text.pick("身份验证未通过", "Auth failed")
                                          : text.pick("身份验证取消", "Auth cancelled")) +
                                 " · " + label;
            // The store's toast already says why; the audit log keeps the
            // refusal.
            self->recordPlaintextExport(false, std::move(detail),
                                        [self] { self->finishPlaintextExport(); });
        });
}

void SettingsBackupPage::recordPlaintextExport(bool approved, std::string detail,
                                               std::function<void()> then) {
    AuditEvent event;
    event.id = newItemId();
    event.timestamp = store().now();
    event.actor = "TovrinApp";
    event.targetName = "ALL_TOTP_PLAINTEXT";
    event.action = "export_otp_plaintext";
    event.decision = approved ? "approved" : "denied";
    event.detail = std::move(detail);
    QPointer<SettingsBackupPage> self(this);
    store().runVaultWritingOperation(
        VaultWriter::auditRecord,
        [event = std::move(event)](VaultRepository& repository, std::stop_token) {
            repository.recordAuditEvent(event);
        },
        [self, then = std::move(then)](std::exception_ptr, bool) {
            if (self) {
                then();
            }
        });
}

void SettingsBackupPage::writePlaintextFile(std::vector<TotpItem> items, TotpPlaintextFormat format,
                                            const QString& path) {
    auto error = std::make_shared<std::exception_ptr>();
    QPointer<SettingsBackupPage> self(this);
    store().runInBackground(
        [items = std::move(items), format, destination = localPath(path), error](std::stop_token) {
            try {
                const Wiped<std::string> bytes{TotpEngine::exportPlaintext(items, format)};
                SecureFile::writeAtomically(
                    destination,
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.value.data()),
                              bytes.value.size()));
            } catch (...) {
                *error = std::current_exception();
            }
        },
        [self, error] {
            if (!self) {
                return;
            }
            const L10n text = self->l10n();
            if (*error) {
                self->store().showToast(describe(*error, text), ToastKind::failure);
            } else {
                self->store().showToast(std::string(text.exportedPlaintextTwoFA()),
                                        ToastKind::success);
            }
            self->finishPlaintextExport();
        });
}

void SettingsBackupPage::finishPlaintextExport() {
    state().isExportingPlaintext = false;
    view().viewStateChanged();
}

void SettingsBackupPage::copyAgentPrompt() {
    const L10n text = l10n();
    store().clipboard().copy(TovrinPrompt::agentPrompt(text.isEnglish()), std::nullopt,
                             std::nullopt, AutoClear::never);
    store().showToast(std::string(text.copiedAIPrompt()), ToastKind::success);
    state().copiedAiPrompt = true;
    view().viewStateChanged();
    QPointer<SettingsBackupPage> self(this);
    copiedResets_.push_back(view().scheduler()->after(copiedPromptDuration, [self] {
        if (!self) {
            return;
        }
        self->state().copiedAiPrompt = false;
        self->view().viewStateChanged();
    }));
}

} // namespace tovrin
