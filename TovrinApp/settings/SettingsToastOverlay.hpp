#pragma once

#include "DesignSystem/ToastContent.hpp"
#include "state/ToastKind.hpp"

#include <QWidget>

namespace tovrin {

class AppStore;

// The store's toast drawn as a capsule at the bottom of the settings
// window's detail area, with the symbol of its kind and up to two lines of
// text, always wholly inside the area. It takes no pointer events: clicks
// reach the page beneath it.
class SettingsToastOverlay : public QWidget {
    Q_OBJECT

public:
    explicit SettingsToastOverlay(AppStore& store, QWidget* parent);

    QString message() const { return message_; }
    ToastKind kind() const { return kind_; }
    // Keeps the capsule at the bottom centre of the parent.
    void place();

    QSize sizeHint() const override;
    // The capsule and its content as laid out for the parent's width, in
    // this widget's coordinates.
    QRectF capsuleRect() const;
    ToastContent content() const;
    QPointF contentOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setToast(const QString& message, ToastKind kind);

    AppStore& store_;
    QString message_;
    ToastKind kind_ = ToastKind::success;
};

} // namespace tovrin
