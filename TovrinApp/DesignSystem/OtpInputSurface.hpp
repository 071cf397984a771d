#pragma once

#include <QWidget>

namespace tovrin {

// The field surface of the inline editors: it hosts one content widget
// (typically a frameless QLineEdit) 10 pixels from its leading and trailing
// edges, spans the width it is given and is never shorter than `height`.
class OtpInputSurface : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal defaultCornerRadius = 9;
    static constexpr int defaultHeight = 32;
    static constexpr int horizontalPadding = 10;

    explicit OtpInputSurface(QWidget* content, QWidget* parent = nullptr,
                             qreal cornerRadius = defaultCornerRadius, int height = defaultHeight);

    QWidget* content() const { return content_; }
    qreal cornerRadius() const { return cornerRadius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
    qreal cornerRadius_;
};

} // namespace tovrin
