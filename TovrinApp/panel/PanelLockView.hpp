#pragma once

#include "core/text/L10n.hpp"

#include <QWidget>

namespace tovrin {

class OtpPrimaryPillButton;

// The locked panel: the fingerprint emblem, "Tovrin Locked" and the unlock
// button.
class PanelLockView : public QWidget {
    Q_OBJECT
public:
    explicit PanelLockView(QWidget* parent = nullptr);

    void setL10n(const L10n& L);
    OtpPrimaryPillButton* unlockButton() const { return unlock_; }

signals:
    void unlockRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal contentTop() const;

    QString title_;
    OtpPrimaryPillButton* unlock_;
};

} // namespace tovrin
