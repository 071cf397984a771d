#pragma once

#include <QMenu>

namespace tovrin {

class L10n;

// The tray icon's menu. Its texts follow the vault's language; the owner
// calls `retranslate` before each showing.
class StatusMenu : public QMenu {
    Q_OBJECT

public:
    explicit StatusMenu(QWidget* parent = nullptr);

    void retranslate(const L10n& l10n);

    QAction* openAction() const { return open_; }
    QAction* scanAction() const { return scan_; }
    QAction* syncAction() const { return sync_; }
    QAction* settingsAction() const { return settings_; }
    QAction* quitAction() const { return quit_; }

private:
    QAction* open_;
    QAction* scan_;
    QAction* sync_;
    QAction* settings_;
    QAction* quit_;
};

} // namespace tovrin
