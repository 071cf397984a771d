#pragma once

#include "DesignSystem/MotionAnimation.hpp"
#include "core/text/L10n.hpp"
#include "state/MainTab.hpp"

#include <QAbstractButton>
#include <QRectF>
#include <array>

namespace tovrin {

// One tab: its title and, for a count of 1 or more, the count in a badge.
class PanelTabButton : public QAbstractButton {
    Q_OBJECT
public:
    PanelTabButton(MainTab tab, QWidget* parent = nullptr);

    MainTab tab() const { return tab_; }
    void set(const QString& title, qint64 count, bool selected);
    qint64 count() const { return count_; }
    bool isSelected() const { return selected_; }
    // The badge's text; empty when no badge is shown.
    QString badgeText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MainTab tab_;
    QString title_;
    qint64 count_ = 0;
    bool selected_ = false;
};

// The three tabs with their counts over a subtle surface, and the selection
// pill that slides to the chosen tab with a spring.
class PanelTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 33;

    explicit PanelTabBar(QWidget* parent = nullptr);

    // Updates titles, counts and the selection; a new selection slides the pill.
    void set(MainTab selected, const std::array<qint64, 3>& counts, const L10n& texts);
    PanelTabButton* button(MainTab tab) const { return buttons_[rawValue(tab)]; }
    QRectF pillRect() const { return pill_; }
    void finishTransitions();

signals:
    void tabChosen(tovrin::MainTab tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF tabRect(MainTab tab) const;

    std::array<PanelTabButton*, 3> buttons_{};
    MainTab selected_ = MainTab::totp;
    bool hasSelection_ = false;
    QRectF pill_;
    MotionAnimation slide_;
};

} // namespace tovrin
