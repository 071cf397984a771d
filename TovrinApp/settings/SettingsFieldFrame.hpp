#pragma once

#include <QWidget>

class QLineEdit;

namespace tovrin {

// The box shared by the settings window's text and secure fields: a 30 high
// rounded field whose border turns to the accent while its line edit has the
// keyboard focus; a click on the box's padding focuses the line edit.
class SettingsFieldFrame : public QWidget {
    Q_OBJECT

public:
    QLineEdit* lineEdit() const { return lineEdit_; }
    QString text() const;
    // Replaces the text only when it differs, so a publish of the value the
    // user just typed leaves the cursor, the selection and the focus alone.
    void setText(const QString& text);
    bool isFocused() const;

signals:
    // Every keystroke: the text as the user left it.
    void textEdited(const QString& text);

protected:
    SettingsFieldFrame(const QString& placeholder, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTextColors();

    QLineEdit* lineEdit_;
};

} // namespace tovrin
