#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal questions of the settings pages: where to save a file, which
// file to open, and the warning before secrets leave the vault in the clear.
// Tests queue the answer a person would give; the dialog is then not shown
// and the question is remembered for the test to look at. Nothing a user
// can do reaches the queue.
namespace tovrin::SettingsDialogs {

// The chosen path; none when the dialog was dismissed.
std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& proposedName);
// `nameFilter` in QFileDialog's form; empty for any file.
std::optional<QString> openFile(QWidget* parent, const QString& title,
                                const QString& nameFilter = {});
// True only when the person chose `confirmTitle`.
bool confirmWarning(QWidget* parent, const QString& message, const QString& informativeText,
                    const QString& confirmTitle, const QString& cancelTitle);

namespace testing {

// The next file dialog answers `path` (none: dismissed) without showing.
void setNextFileAnswer(std::optional<QString> path);
// The next warning answers `confirmed` without showing.
void setNextWarningAnswer(bool confirmed);
// Whether answers are still queued (a test that expected a dialog that
// never came).
bool hasPendingAnswers();
// The proposed file name or the filter of the last file dialog answered
// from the queue, and the message of the last warning.
QString lastProposedName();
QString lastNameFilter();
QString lastWarningMessage();
int askedCount();
void reset();

} // namespace testing

} // namespace tovrin::SettingsDialogs
