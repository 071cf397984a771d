/*
 * Builds the tray menu in two steps: the constructor creates the actions without texts, and
 * retranslate fills them in, so a language change needs no new menu and connections to the actions
 * survive.
 */
#include "shell/StatusMenu.hpp"

#include "core/text/L10n.hpp"

namespace tovrin {
namespace {

// Passes the length explicitly, because a string_view need not end in a null character.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The menu owns the action it returns; the object name identifies it independently of the
// language.
QAction* namedAction(QMenu& menu, const char* name) {
    QAction* action = menu.addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

StatusMenu::StatusMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("statusMenu"));
    setAccessibleName(QStringLiteral("Tovrin"));
    open_ = namedAction(*this, "statusMenuOpen");
    scan_ = namedAction(*this, "statusMenuScan");
    sync_ = namedAction(*this, "statusMenuSync");
    addSeparator();
    settings_ = namedAction(*this, "statusMenuSettings");
    settings_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addSeparator();
    quit_ = namedAction(*this, "statusMenuQuit");
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void StatusMenu::retranslate(const L10n& l10n) {
    open_->setText(qt(l10n.pick("打开 Tovrin", "Open Tovrin")));
    scan_->setText(qt(l10n.scanQR()));
    sync_->setText(qt(l10n.syncMail()));
    // The ellipsis is added here, since the shared text comes without it.
    settings_->setText(qt(l10n.settings()) + QStringLiteral("…"));
    quit_->setText(qt(l10n.pick("退出 Tovrin", "Quit Tovrin")));
}

} // namespace tovrin
