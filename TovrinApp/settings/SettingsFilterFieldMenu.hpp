#pragma once

#include <QAbstractButton>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class QMenu;

namespace tovrin {

// A pop-up menu field: shows `selectedLabel` and, on click, a menu with one
// plain item per option (no checkmarks). Choosing one emits `selected` with
// its value; the page passes the new label back with `setSelectedLabel`.
class SettingsFilterFieldMenu : public QAbstractButton {
    Q_OBJECT

public:
    using Option = std::pair<QVariant, QString>;

    SettingsFilterFieldMenu(const QString& selectedLabel, std::vector<Option> options,
                            QWidget* parent = nullptr);

    QString selectedLabel() const { return text(); }
    void setSelectedLabel(const QString& label);
    const std::vector<Option>& options() const { return options_; }
    void setOptions(std::vector<Option> options);
    // The menu as it opens (built anew from the options).
    QMenu* menu() const { return menu_; }

    QSize sizeHint() const override;

signals:
    void selected(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuildMenu();
    void popUp();

    std::vector<Option> options_;
    QMenu* menu_;
    bool isHovered_ = false;
};

} // namespace tovrin
