#pragma once

#include <QString>
#include <optional>

// The settings' dialogs answered from a queue instead of shown: each answer
// is taken by the next dialog, and the question it answered is remembered
// for the test to look at. Linking this in is what lets a test program answer
// them at all: the shipped program always asks the person.
namespace tovrin::SettingsDialogs::testing {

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

} // namespace tovrin::SettingsDialogs::testing
