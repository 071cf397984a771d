#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace tovrin {

// The smallest circular progress indicator: an arc that turns while shown.
// The animation runs only while the spinner is visible.
class MiniSpinner : public QWidget {
    Q_OBJECT
public:
    static constexpr int size = 16;

    explicit MiniSpinner(QWidget* parent = nullptr);
    bool isSpinning() const { return turn_.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation turn_;
};

} // namespace tovrin
