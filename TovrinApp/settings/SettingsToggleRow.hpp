#pragma once

#include <QWidget>

namespace tovrin {

class SettingsCompactToggle;
class SettingsLabel;

// A titled row with a switch. A click anywhere on the row, or on the switch,
// asks once for the opposite of `isOn` through `toggleRequested`; the page
// stores it and calls `setOn`.
class SettingsToggleRow : public QWidget {
    Q_OBJECT

public:
    SettingsToggleRow(const QString& title, bool isOn, QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    void setTitle(const QString& title);
    QString title() const;
    // A smaller line under the title, for what the setting does right now;
    // hidden while empty.
    void setDetail(const QString& detail);
    QString detail() const;
    SettingsCompactToggle* toggle() const { return toggle_; }

signals:
    void toggleRequested(bool newValue);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SettingsLabel* title_;
    SettingsLabel* detail_;
    SettingsCompactToggle* toggle_;
};

} // namespace tovrin
