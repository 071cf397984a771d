#pragma once

#include "settings/SettingsPressButtonStyle.hpp"

#include <optional>

namespace tovrin {

// One entry of the settings sidebar: selection bar, icon, title and an
// optional count badge (0 shows too; none hides it).
class SettingsSidebarRow : public SettingsPressButtonStyle {
    Q_OBJECT

public:
    SettingsSidebarRow(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    bool isSelected() const { return isSelected_; }
    // The accent bar at the leading edge: shown and full height when
    // selected, clear and at 0.45 of its height otherwise, moved by a spring.
    qreal selectionBarOpacity() const;
    qreal selectionBarScale() const;
    void setSelected(bool selected);
    const std::optional<int>& badgeCount() const { return badgeCount_; }
    void setBadgeCount(std::optional<int> count);

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;

private:
    QString symbol_;
    bool isSelected_ = false;
    std::optional<int> badgeCount_;
};

} // namespace tovrin
