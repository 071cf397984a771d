#pragma once

#include <QWidget>

namespace tovrin {

// The red line under a form (or a field) that says why Save did nothing;
// hidden while there is nothing to say. A long text wraps.
class EditorErrorRow : public QWidget {
    Q_OBJECT
public:
    explicit EditorErrorRow(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace tovrin
