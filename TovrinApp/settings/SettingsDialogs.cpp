#include "settings/SettingsDialogs.hpp"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <deque>

namespace tovrin::SettingsDialogs {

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

std::optional<QString> nonEmpty(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

} // namespace

std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                const QString& proposedName) {
    Queue& answers = queue();
    if (!answers.files.empty()) {
        ++answers.asked;
        answers.proposedName = proposedName;
        const QString answer = answers.files.front();
        answers.files.pop_front();
        return nonEmpty(answer);
    }
    return nonEmpty(
        QFileDialog::getSaveFileName(parent, title, QDir::home().filePath(proposedName)));
}

std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& nameFilter) {
    Queue& answers = queue();
    if (!answers.files.empty()) {
        ++answers.asked;
        answers.nameFilter = nameFilter;
        const QString answer = answers.files.front();
        answers.files.pop_front();
        return nonEmpty(answer);
    }
    return nonEmpty(QFileDialog::getOpenFileName(parent, title, QDir::homePath(), nameFilter));
}

bool confirmWarning(QWidget* parent, const QString& message, const QString& informativeText,
                    const QString& confirmTitle, const QString& cancelTitle) {
    Queue& answers = queue();
    if (!answers.warnings.empty()) {
        ++answers.asked;
        answers.warningMessage = message;
        const bool answer = answers.warnings.front();
        answers.warnings.pop_front();
        return answer;
    }
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::NoButton, parent);
    box.setInformativeText(informativeText);
    QPushButton* confirm = box.addButton(confirmTitle, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(cancelTitle, QMessageBox::RejectRole);
    box.setDefaultButton(confirm);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == confirm;
}

namespace testing {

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
    queue() = Queue{};
}

} // namespace testing

} // namespace tovrin::SettingsDialogs
