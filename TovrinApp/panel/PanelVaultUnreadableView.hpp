#pragma once

#include "core/text/L10n.hpp"

#include <QWidget>

class QLabel;

namespace tovrin {

// What the panel shows instead of its lists while the vault file could not
// be read and nothing else was ever loaded: that it could not be read, why,
// where the file is, and that the file was left as it is.
class PanelVaultUnreadableView : public QWidget {
    Q_OBJECT
public:
    explicit PanelVaultUnreadableView(QWidget* parent = nullptr);

    void set(const L10n& texts, const QString& reason, const QString& path);
    QLabel* titleLabel() const { return title_; }
    QLabel* reasonLabel() const { return reason_; }
    QLabel* pathLabel() const { return path_; }
    QLabel* noteLabel() const { return note_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QWidget* emblem_;
    QLabel* title_;
    QLabel* reason_;
    QLabel* path_;
    QLabel* note_;
};

} // namespace tovrin
