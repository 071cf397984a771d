/*
 * Lays out equal chips in a row and animates the change from one selected chip to another. A click
 * only emits chosen; the selection moves when setSelectedIndex is called, which starts an
 * animation from 0 to 1. Each step of it updates the shared progress and the pill, then repaints
 * the chips, which read their colours back from the group. A resize or a new set of chips ends the
 * animation at its final state.
 */
#include "panel/EditorChipGroup.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/PillLabel.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>
#include <cmath>

namespace tovrin {

// Keeps only its index and asks the group for selection, style and colours while painting. The
// index never changes, which holds because chips are added and removed at the end of the row only.
class EditorChipGroup::ChipButton : public QAbstractButton {
public:
    ChipButton(EditorChipGroup& group, int index)
        : QAbstractButton(&group), group_(group), index_(index) {
        setFocusPolicy(Qt::NoFocus);
    }

    PillLabel label;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = group_.selected_ == index_;
        const Colors colors = group_.colorsOf(index_);
        const SurfaceShape shape = SurfaceShape::roundedRect(group_.style_.chipRadius);
        const QRectF bounds(rect());
        // With a sliding pill the group paints the fill beneath its chips, and a fill here would
        // cover it.
        if (!group_.style_.slidingPill) {
            shape.fill(painter, bounds, colors.fill);
        }
        if (group_.style_.strokeWidth > 0) {
            shape.strokeInside(painter, bounds, colors.stroke, group_.style_.strokeWidth);
        }
        // A copy, so the stored label keeps its own font. The weight switches at once, while the
        // colours blend.
        PillLabel text = label;
        text.font =
            DesignFont::system(group_.style_.fontSize, selected ? QFont::DemiBold : QFont::Medium);
        text.paint(painter, bounds, colors.text);
    }
    bool hitButton(const QPoint& pos) const override {
        return SurfaceShape::roundedRect(group_.style_.chipRadius)
            .path(QRectF(rect()))
            .contains(QPointF(pos));
    }

private:
    EditorChipGroup& group_;
    int index_;
};

EditorChipGroup::EditorChipGroup(const QString& objectName, Style style, ColorRule colors,
                                 QWidget* parent)
    : QWidget(parent), style_(style), colors_(std::move(colors)), selection_(this) {
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(style_.chipHeight + 2 * style_.padding)));
    connect(&selection_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        if (selected_ >= 0) {
            const QRectF to = chipRect(selected_);
            // With no earlier pill the new one appears in place. Otherwise it is interpolated:
            // from x 2.5 to 104.5, progress 0.5 gives 53.5. Progress is not clamped here, unlike
            // in selectionShare.
            const QRectF from = pillFrom_.isEmpty() ? to : pillFrom_;
            pill_ = QRectF(from.topLeft() + (to.topLeft() - from.topLeft()) * progress_,
                           from.size() + (to.size() - from.size()) * progress_);
        }
        for (ChipButton* button : chips_) {
            button->update();
        }
        update();
    });
}

// At progress 0.25 the new chip has 0.25, the one before it 0.75 and the others 0. The clamp keeps
// colour blends between their two ends.
qreal EditorChipGroup::selectionShare(int index) const {
    const qreal share = std::clamp<qreal>(progress_, 0, 1);
    if (index == selected_) {
        return share;
    }
    return index == previous_ ? 1 - share : 0;
}

EditorChipGroup::Colors EditorChipGroup::colorsOf(int index) const {
    const DesignPalette palette = DesignPalette::of(*this);
    const qreal share = selectionShare(index);
    const Colors off = colors_(index, false, palette);
    if (share <= 0) {
        return off;
    }
    const Colors on = colors_(index, true, palette);
    if (share >= 1) {
        return on;
    }
    return {DesignPalette::blend(off.text, on.text, share),
            DesignPalette::blend(off.fill, on.fill, share),
            DesignPalette::blend(off.stroke, on.stroke, share)};
}

EditorChipGroup::Colors EditorChipGroup::plainColors(bool selected, const DesignPalette& palette) {
    if (!selected) {
        return {palette.secondary, Qt::transparent, Qt::transparent};
    }
    return {palette.primary, DesignPalette::white(palette.byScheme(0.16, 0.9)), Qt::transparent};
}

void EditorChipGroup::setChips(const std::vector<Chip>& chips) {
    // Existing buttons are reused, so only the surplus at the end is deleted and the indices
    // captured below stay right.
    while (chips_.size() > chips.size()) {
        delete chips_.back();
        chips_.pop_back();
    }
    while (chips_.size() < chips.size()) {
        auto* button = new ChipButton(*this, int(chips_.size()));
        const int index = int(chips_.size());
        connect(button, &QAbstractButton::clicked, this, [this, index] { emit chosen(index); });
        // A child added to a parent that is already visible stays hidden until shown.
        button->show();
        chips_.push_back(button);
    }
    for (size_t index = 0; index < chips.size(); ++index) {
        ChipButton* button = chips_[index];
        button->setObjectName(chips[index].objectName);
        button->setAccessibleName(chips[index].label);
        button->label.text = chips[index].label;
        button->label.symbol = chips[index].symbol;
        button->label.symbolSize = style_.symbolSize;
        button->update();
    }
    // A changed number of chips alters their widths without resizing the group, so the layout is
    // run directly. The handler ignores its event, which makes null acceptable.
    resizeEvent(nullptr);
    updateGeometry();
}

// The index is not checked; it must lie between 0 and count() - 1.
QAbstractButton* EditorChipGroup::chip(int index) const {
    return chips_[size_t(index)];
}

QString EditorChipGroup::label(int index) const {
    return chips_[size_t(index)]->label.text;
}

void EditorChipGroup::setSelectedIndex(int index) {
    // With three chips, both 3 and -2 end up as -1, no selection.
    if (index < -1 || index >= count()) {
        index = -1;
    }
    if (index == selected_) {
        return;
    }
    const bool animate = isVisible();
    previous_ = selected_;
    // Taken from the pill as last drawn, so a change in mid-slide continues from there. This and
    // previous_ must be set before selected_ is overwritten.
    pillFrom_ = previous_ >= 0 ? pill_ : QRectF();
    selected_ = index;
    selection_.animate(0.0, 1.0,
                       animate ? Motion::spring(style_.springResponse, style_.springDamping)
                               : Motion::instant());
}

// Jumps to the end state: the selected chip gets share 1, no chip is fading out, and the pill sits
// on its target. The animation is stopped first so that no later step moves them again.
void EditorChipGroup::finishTransitions() {
    selection_.stop();
    progress_ = 1;
    previous_ = -1;
    pill_ = selected_ >= 0 ? chipRect(selected_) : QRectF();
    for (ChipButton* button : chips_) {
        button->update();
    }
    update();
}

// Padding and gaps are taken off before dividing. At width 309 with default style, three chips get
// (309 - 5 - 4) / 3 = 100 each, and chip 1 starts at 2.5 + 102 = 104.5. The minimum of 1 avoids
// dividing by zero in an empty group.
QRectF EditorChipGroup::chipRect(int index) const {
    const int n = std::max(count(), 1);
    const qreal chipWidth = (width() - 2 * style_.padding - (n - 1) * style_.spacing) / n;
    return QRectF(style_.padding + index * (chipWidth + style_.spacing), style_.padding, chipWidth,
                  style_.chipHeight);
}

QSize EditorChipGroup::sizeHint() const {
    qreal widest = 0;
    for (const ChipButton* button : chips_) {
        PillLabel text = button->label;
        // Measured in the heavier weight of a selected chip, so the hint does not change with the
        // selection.
        text.font = DesignFont::system(style_.fontSize, QFont::DemiBold);
        widest = std::max(widest, text.size().width());
    }
    const int n = count();
    // Every chip is allowed the widest label plus 12: three chips with a widest label of 48 ask
    // for 180 + 4 + 5 = 189 in the default style.
    return QSize(int(std::ceil(n * (widest + 12) + (n - 1) * style_.spacing + 2 * style_.padding)),
                 height());
}

void EditorChipGroup::resizeEvent(QResizeEvent*) {
    for (int index = 0; index < count(); ++index) {
        // Rounded outward to whole pixels, so the button covers its whole share; the pill keeps
        // the fractional rectangle.
        chips_[size_t(index)]->setGeometry(chipRect(index).toAlignedRect());
    }
    finishTransitions();
}

void EditorChipGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    GlassSubtleSurface::paint(painter, SurfaceShape::roundedRect(style_.surfaceRadius),
                              QRectF(rect()), palette, {});
    if (!style_.slidingPill || selected_ < 0 || pill_.isEmpty()) {
        return;
    }
    const SurfaceShape pill = SurfaceShape::roundedRect(style_.chipRadius);
    // A soft shadow one pixel down, built from a few widening passes.
    for (int step = 3; step >= 1; --step) {
        // The widest pass reaches 1.2 px out at the sides and 2.2 below, while its top stays 0.3
        // under the pill's top. The passes overlap, so the shadow is densest near the pill.
        pill.fill(
            painter,
            pill_.translated(0, 1).adjusted(-step * 0.4, -step * 0.4 + 0.5, step * 0.4, step * 0.4),
            DesignPalette::black(palette.byScheme(0.2, 0.06) / 3));
    }
    pill.fill(painter, pill_, colors_(selected_, true, palette).fill);
}

} // namespace tovrin
