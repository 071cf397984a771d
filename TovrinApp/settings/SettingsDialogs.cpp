/*
 * Asks the settings pages' questions with modal Qt dialogs. Each function first tries its hook and
 * opens the dialog only if the hook is null or has no answer waiting.
 */
#include "settings/SettingsDialogs.hpp"

#include "settings/SettingsDialogsHook.hpp"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tovrin::SettingsDialogs {

namespace {

// Qt's file dialogs return an empty string when dismissed; this turns it into an absent value.
std::optional<QString> nonEmpty(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

} // namespace

std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                const QString& proposedName) {
    if (SettingsDialogsHook::queuedSaveFileAnswer != nullptr) {
        if (auto answer = SettingsDialogsHook::queuedSaveFileAnswer(proposedName)) {
            // The outer optional says whether an answer was queued, the inner one is the answer. A
            // queued dismissal therefore returns none here and does not fall through to the
            // dialog.
            return *answer;
        }
    }
    return nonEmpty(
        QFileDialog::getSaveFileName(parent, title, QDir::home().filePath(proposedName)));
}

std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& nameFilter) {
    if (SettingsDialogsHook::queuedOpenFileAnswer != nullptr) {
        if (auto answer = SettingsDialogsHook::queuedOpenFileAnswer(nameFilter)) {
            return *answer;
        }
    }
    return nonEmpty(QFileDialog::getOpenFileName(parent, title, QDir::homePath(), nameFilter));
}

bool confirmWarning(QWidget* parent, const QString& message, const QString& informativeText,
                    const QString& confirmTitle, const QString& cancelTitle) {
    if (SettingsDialogsHook::queuedWarningAnswer != nullptr) {
        if (const std::optional<bool> answer = SettingsDialogsHook::queuedWarningAnswer(message)) {
            return *answer;
        }
    }
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::NoButton, parent);
    box.setInformativeText(informativeText);
    QPushButton* confirm = box.addButton(confirmTitle, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(cancelTitle, QMessageBox::RejectRole);
    // Return confirms and Escape cancels.
    box.setDefaultButton(confirm);
    box.setEscapeButton(cancel);
    box.exec();
    // The clicked button is compared because `exec()` gives no meaningful standard button value
    // for custom buttons.
    return box.clickedButton() == confirm;
}

} // namespace tovrin::SettingsDialogs
