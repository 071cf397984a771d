/*
 * Draws a bar of three equal tabs with a pill behind the selected one. The bar paints the surface
 * and the pill; the buttons are children, so they paint over it, and they draw only text and
 * badge, which lets the pill show through. A click only emits tabChosen(); the selection and the
 * pill change when the owner answers with set(). The pill's rectangle is the animation's latest
 * value, and a resize drops any slide and puts it straight at the selected tab.
 */
#include "panel/PanelTabBar.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/ScaledButton.hpp"
#include "DesignSystem/ShadowImage.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "panel/PanelText.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal barPadding = 3;
constexpr qreal tabSpacing = 3;
// With the padding above and below this makes 3 + 27 + 3 = 33, the bar's fixed height, so these
// values must change together.
constexpr qreal tabHeight = 27;
constexpr qreal barRadius = 12;
constexpr qreal pillRadius = 9;
constexpr qreal titleSpacing = 5;
constexpr qreal badgeHorizontalPadding = 5.5;
constexpr qreal badgeVerticalPadding = 1;

QFont badgeFont() {
    return DesignFont::rounded(10, QFont::DemiBold);
}

const char* tabObjectName(MainTab tab) {
    switch (tab) {
    case MainTab::email:
        return "tab-email";
    case MainTab::secrets:
        return "tab-secrets";
    case MainTab::totp:
        break;
    }
    return "tab-totp";
}

} // namespace

PanelTabButton::PanelTabButton(MainTab tab, QWidget* parent) : QAbstractButton(parent), tab_(tab) {
    setObjectName(tabObjectName(tab));
    setFocusPolicy(Qt::NoFocus);
    // The button keeps no checked state of its own; being selected comes only from set().
    setCheckable(false);
}

QString PanelTabButton::badgeText() const {
    // Zero and negative counts give an empty text, which paintEvent() takes as no badge, leaving
    // out its gap as well.
    return count_ >= 1 ? QString::number(count_) : QString();
}

void PanelTabButton::set(const QString& title, qint64 count, bool selected) {
    if (title == title_ && count == count_ && selected == selected_) {
        return;
    }
    title_ = title;
    count_ = count;
    selected_ = selected;
    setAccessibleName(count >= 1 ? title + " " + QString::number(count) : title);
    update();
}

void PanelTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const QFont titleFont = DesignFont::system(12, selected_ ? QFont::DemiBold : QFont::Medium);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF badgeMetrics(badgeFont());
    const QString badge = badgeText();
    const qreal titleWidth = titleMetrics.horizontalAdvance(title_);
    const QSizeF badgeSize(
        badge.isEmpty() ? 0 : badgeMetrics.horizontalAdvance(badge) + 2 * badgeHorizontalPadding,
        badgeMetrics.height() + 2 * badgeVerticalPadding);
    // Title and badge are centred as one group. A title 40 wide and a badge text 12 wide give a
    // badge of 12 + 11 = 23 and a total of 40 + 5 + 23 = 68, so in a tab 100 wide the title starts
    // at 16 and the badge at 61.
    const qreal total = titleWidth + (badge.isEmpty() ? 0 : titleSpacing + badgeSize.width());
    const qreal left = (width() - total) / 2;
    painter.setFont(titleFont);
    painter.setPen(selected_ ? palette.primary : palette.secondary);
    // The extra pixel of width keeps rounding from cutting the end of the title.
    painter.drawText(QRectF(left, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     title_);
    if (!badge.isEmpty()) {
        const QRectF badgeRect(left + titleWidth + titleSpacing,
                               (height() - badgeSize.height()) / 2, badgeSize.width(),
                               badgeSize.height());
        SurfaceShape::capsule().fill(painter, badgeRect,
                                     selected_ ? DesignPalette::withOpacity(palette.accent, 0.14)
                                               : DesignPalette::withOpacity(palette.primary, 0.07));
        painter.setFont(badgeFont());
        painter.setPen(selected_ ? palette.accent : palette.secondary);
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
    }
}

PanelTabBar::PanelTabBar(QWidget* parent) : QWidget(parent), slide_(this) {
    setObjectName("tabBar");
    setFixedHeight(height);
    for (const MainTab tab : allMainTabs) {
        auto* button = new PanelTabButton(tab, this);
        buttons_[rawValue(tab)] = button;
        // `tab` is captured by value because the loop variable is gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, tab] { emit tabChosen(tab); });
    }
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        pill_ = value.toRectF();
        update();
    });
}

QRectF PanelTabBar::tabRect(MainTab tab) const {
    // A bar 312 wide gives tabs of (312 - 6 - 6) / 3 = 100, and the tab with raw value 1 starts at
    // 3 + 103 = 106. Raw values must run from 0 to 2, as they also index the buttons and counts.
    const qreal tabWidth = (width() - 2 * barPadding - 2 * tabSpacing) / 3;
    return QRectF(barPadding + rawValue(tab) * (tabWidth + tabSpacing), barPadding, tabWidth,
                  tabHeight);
}

void PanelTabBar::set(MainTab selected, const std::array<qint64, 3>& counts, const L10n& texts) {
    for (const MainTab tab : allMainTabs) {
        buttons_[rawValue(tab)]->set(qtText(localizedTitle(tab, texts)), counts[rawValue(tab)],
                                     tab == selected);
    }
    if (!hasSelection_ || selected != selected_) {
        // The first selection has no earlier place to slide from, and a hidden bar has nobody to
        // show a slide to, so both jump.
        const bool animate = hasSelection_ && isVisible();
        hasSelection_ = true;
        selected_ = selected;
        slide_.animate(pill_, tabRect(selected),
                       animate ? Motion::spring(0.24, 0.84) : Motion::instant());
    }
}

void PanelTabBar::finishTransitions() {
    // Stopped first, or a later tick of the animation would overwrite the final place.
    slide_.stop();
    pill_ = tabRect(selected_);
    update();
}

void PanelTabBar::resizeEvent(QResizeEvent*) {
    for (const MainTab tab : allMainTabs) {
        buttons_[rawValue(tab)]->setGeometry(tabRect(tab).toRect());
    }
    finishTransitions();
}

void PanelTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    GlassSubtleSurface::paint(painter, SurfaceShape::roundedRect(barRadius), QRectF(rect()),
                              palette, {});
    if (!hasSelection_) {
        return;
    }
    const SurfaceShape pill = SurfaceShape::roundedRect(pillRadius);
    // The pill's shadow: black, radius 3, one pixel down.
    painter.save();
    // Three stacked pills, grown sideways by 1.5, 1 and 0.5 pixels, each carry a third of the
    // opacity; they overlap towards the middle, so the shadow is soft at its edge.
    for (int step = 3; step >= 1; --step) {
        pill.fill(
            painter,
            pill_.translated(0, 1).adjusted(-step * 0.5, -step * 0.5 + 0.5, step * 0.5, step * 0.5),
            DesignPalette::black(palette.byScheme(0.22, 0.07) / 3));
    }
    painter.restore();
    pill.fill(painter, pill_,
              palette.isDark ? DesignPalette::white(0.16) : DesignPalette::white(0.9));
}

} // namespace tovrin
