#pragma once

#include "core/text/L10n.hpp"

#include <QWidget>

class QLabel;

namespace tovrin {

class OtpPrimaryPillButton;

// The locked panel: the fingerprint emblem, "Tovrin Locked", the unlock
// button and, when the last check failed or cannot be made here, why.
class PanelLockView : public QWidget {
    Q_OBJECT
public:
    explicit PanelLockView(QWidget* parent = nullptr);

    void setL10n(const L10n& texts);
    // Empty hides it.
    void setReason(const QString& reason);
    QLabel* reasonLabel() const { return reason_; }
    OtpPrimaryPillButton* unlockButton() const { return unlock_; }

signals:
    void unlockRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal contentTop() const;
    int reasonHeight() const;

    QString title_;
    OtpPrimaryPillButton* unlock_;
    QLabel* reason_;
};

} // namespace tovrin
