#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;

namespace tovrin {

class OtpSecondaryPillButton;

// What an empty list shows: a symbol, a title and one button that gets the
// user going. A disabled button is drawn at 0.6.
class PanelEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit PanelEmptyState(const char* objectName, QWidget* parent = nullptr);

    void set(const QString& symbol, const QString& title, const QString& buttonTitle,
             bool buttonEnabled);
    QString title() const { return title_; }
    OtpSecondaryPillButton* button() const { return button_; }
    QSize sizeHint() const override;

signals:
    void buttonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal contentTop() const;

    QString symbol_;
    QString title_;
    OtpSecondaryPillButton* button_;
    QGraphicsOpacityEffect* dim_;
};

} // namespace tovrin
