/*
 * Answers the settings dialogs from queues that live for the whole process. The test pushes
 * answers, the hook methods take them from the front and note what was asked, and the test reads
 * those notes back. Save and open dialogs share one file queue, so answers must be pushed in the
 * order the dialogs appear. Nothing is locked, so all of this belongs on one thread.
 */
#include "support/app/SettingsDialogAnswers.hpp"

#include "settings/SettingsDialogsHook.hpp"

#include <deque>

namespace tovrin {

namespace {

struct Queue {
    // A dismissed dialog is kept as an empty path, as the dialogs report it.
    std::deque<QString> files;
    std::deque<bool> warnings;
    QString proposedName;
    QString nameFilter;
    QString warningMessage;
    int asked = 0;
};

Queue& queue() {
    static Queue instance;
    return instance;
}

// The outer optional tells whether an answer was queued, the inner one whether a file was chosen.
// After setNextFileAnswer(std::nullopt) the queue holds an empty path, and the result is a present
// outer value with an empty inner one.
std::optional<std::optional<QString>> nextFileAnswer() {
    Queue& answers = queue();
    if (answers.files.empty()) {
        return std::nullopt;
    }
    ++answers.asked;
    const QString answer = answers.files.front();
    answers.files.pop_front();
    return answer.isEmpty() ? std::nullopt : std::optional(answer);
}

} // namespace

std::optional<std::optional<QString>>
SettingsDialogsHook::queuedSaveFileAnswer(const QString& proposedName) {
    // Checked before nextFileAnswer() removes the entry; with one answer queued, a later check
    // would find none and lose the name.
    if (!queue().files.empty()) {
        queue().proposedName = proposedName;
    }
    return nextFileAnswer();
}

std::optional<std::optional<QString>>
SettingsDialogsHook::queuedOpenFileAnswer(const QString& nameFilter) {
    if (!queue().files.empty()) {
        queue().nameFilter = nameFilter;
    }
    return nextFileAnswer();
}

std::optional<bool> SettingsDialogsHook::queuedWarningAnswer(const QString& message) {
    Queue& answers = queue();
    if (answers.warnings.empty()) {
        return std::nullopt;
    }
    ++answers.asked;
    answers.warningMessage = message;
    const bool answer = answers.warnings.front();
    answers.warnings.pop_front();
    return answer;
}

namespace SettingsDialogs::testing {

void setNextFileAnswer(std::optional<QString> path) {
    queue().files.push_back(path.value_or(QString()));
}

void setNextWarningAnswer(bool confirmed) {
    queue().warnings.push_back(confirmed);
}

bool hasPendingAnswers() {
    return !queue().files.empty() || !queue().warnings.empty();
}

QString lastProposedName() {
    return queue().proposedName;
}

QString lastNameFilter() {
    return queue().nameFilter;
}

QString lastWarningMessage() {
    return queue().warningMessage;
}

int askedCount() {
    return queue().asked;
}

void reset() {
    // State carries over from one test to the next in the same program until this clears the
    // answers, notes and count.
    queue() = Queue{};
}

} // namespace SettingsDialogs::testing

} // namespace tovrin
