#pragma once

#include <QWidget>

namespace tovrin {

// The field surface of the inline editors: it hosts one content widget
// (typically a frameless QLineEdit) 10 pixels from its leading and trailing
// edges, spans the width it is given and is never shorter than `height`.
class OtpInputSurface : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kDefaultCornerRadius = 9;
    static constexpr int kDefaultHeight = 32;
    static constexpr int kHorizontalPadding = 10;

    explicit OtpInputSurface(QWidget* content, QWidget* parent = nullptr,
                             qreal cornerRadius = kDefaultCornerRadius,
                             int height = kDefaultHeight);

    QWidget* content() const { return m_content; }
    qreal cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
    qreal m_cornerRadius;
};

} // namespace tovrin
