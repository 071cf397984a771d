#pragma once

#include <QFont>
#include <QWidget>

namespace tovrin {

// A line of text in the scheme's secondary colour (the captions above the
// editors' fields) or its primary one (the editors' titles).
class EditorCaption : public QWidget {
    Q_OBJECT
public:
    explicit EditorCaption(QWidget* parent = nullptr);
    EditorCaption(const QFont& font, bool primary, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
    bool primary_ = false;
};

} // namespace tovrin
