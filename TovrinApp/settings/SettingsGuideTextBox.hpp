#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace tovrin {

// A long read-only text in a rounded box 116 high that scrolls: monospaced,
// selectable, 3 points between lines.
class SettingsGuideTextBox : public QWidget {
    Q_OBJECT

public:
    explicit SettingsGuideTextBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QPlainTextEdit* editor() const { return editor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QPlainTextEdit* editor_;
};

} // namespace tovrin
