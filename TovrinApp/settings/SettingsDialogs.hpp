#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal questions of the settings pages: where to save a file, which
// file to open, and the warning before secrets leave the vault in the clear.
// Test programs answer them from a queue (SettingsDialogsHook.hpp); the
// shipped program always asks the person.
namespace tovrin::SettingsDialogs {

// The chosen path; none when the dialog was dismissed.
std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& proposedName);
// `nameFilter` in QFileDialog's form; empty for any file.
std::optional<QString> openFile(QWidget* parent, const QString& title,
                                const QString& nameFilter = {});
// True only when the person chose `confirmTitle`.
bool confirmWarning(QWidget* parent, const QString& message, const QString& informativeText,
                    const QString& confirmTitle, const QString& cancelTitle);

} // namespace tovrin::SettingsDialogs
