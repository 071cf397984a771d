#pragma once

#include <QWidget>

namespace tovrin {

class AppStore;

// The store's toast drawn as a capsule at the bottom of the settings
// window's detail area. It takes no pointer events: clicks reach the page
// beneath it.
class SettingsToastOverlay : public QWidget {
    Q_OBJECT

public:
    explicit SettingsToastOverlay(AppStore& store, QWidget* parent);

    QString message() const { return message_; }
    // Keeps the capsule at the bottom centre of the parent.
    void place();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMessage(const QString& message);
    QRectF capsuleRect() const;

    QString message_;
};

} // namespace tovrin
