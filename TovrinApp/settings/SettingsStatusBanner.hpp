#pragma once

#include <QString>
#include <QStringView>
#include <QWidget>

class QLabel;

namespace tovrin {

// The coloured result line under a test or a generator. A message that
// begins with "✓" reports success (green, checkmark); every other message,
// an empty one included, failure (red, cross). A leading "✓ " or "✗ " is not
// shown.
class SettingsStatusBanner : public QWidget {
    Q_OBJECT

public:
    explicit SettingsStatusBanner(const QString& message = {}, QWidget* parent = nullptr);

    static bool isSuccess(QStringView message);
    static QString shownText(QStringView message);

    QString message() const { return message_; }
    void setMessage(const QString& message);
    bool showsSuccess() const { return isSuccess(message_); }
    QString symbol() const;
    QString text() const;
    // The text and symbol colour in the current scheme.
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QString message_;
    QLabel* text_;
};

} // namespace tovrin
