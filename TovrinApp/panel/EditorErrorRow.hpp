#pragma once

#include <QWidget>

namespace tovrin {

// The red line under a form that says why Save did nothing; hidden while
// there is nothing to say.
class EditorErrorRow : public QWidget {
    Q_OBJECT
public:
    explicit EditorErrorRow(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace tovrin
