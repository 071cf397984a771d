#pragma once

#include <QWidget>

class QLabel;

namespace tovrin {

// A file-system path in a quiet rounded box, 30 high: monospaced, one line,
// cut in the middle when it does not fit (the whole path is in the tooltip),
// and selectable as text.
class SettingsPathBox : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPathBox(QWidget* parent = nullptr);

    void setPath(const QString& path);
    QString path() const { return path_; }
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateText();

    QString path_;
    QLabel* label_;
};

} // namespace tovrin
