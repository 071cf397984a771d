#include "panel/EditorChipGroup.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/PillLabel.hpp"
#include "DesignSystem/ScaledButton.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QPainter>
#include <cmath>

namespace tovrin {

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
        const Colors colors = group_.colors_(index_, selected, DesignPalette::of(*this));
        const SurfaceShape shape = SurfaceShape::roundedRect(group_.style_.chipRadius);
        const QRectF bounds(rect());
        if (group_.style_.slidingPillResponse == 0) {
            shape.fill(painter, bounds, colors.fill);
        }
        if (group_.style_.strokeWidth > 0) {
            shape.strokeInside(painter, bounds, colors.stroke, group_.style_.strokeWidth);
        }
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
    : QWidget(parent), style_(style), colors_(std::move(colors)) {
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(style_.chipHeight + 2 * style_.padding)));
    if (style_.slidingPillResponse > 0) {
        const ScaledButton::Transition spring =
            springTransition(style_.slidingPillResponse, style_.slidingPillDamping);
        slide_.setDuration(spring.durationMs);
        slide_.setEasingCurve(spring.curve);
        connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            pill_ = value.toRectF();
            update();
        });
    }
}

EditorChipGroup::Colors EditorChipGroup::plainColors(bool selected, const DesignPalette& palette) {
    if (!selected) {
        return {palette.secondary, Qt::transparent, Qt::transparent};
    }
    return {palette.primary, DesignPalette::white(palette.byScheme(0.16, 0.9)), Qt::transparent};
}

void EditorChipGroup::setChips(const std::vector<Chip>& chips) {
    while (chips_.size() > chips.size()) {
        delete chips_.back();
        chips_.pop_back();
    }
    while (chips_.size() < chips.size()) {
        auto* button = new ChipButton(*this, int(chips_.size()));
        const int index = int(chips_.size());
        connect(button, &QAbstractButton::clicked, this, [this, index] { emit chosen(index); });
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
    resizeEvent(nullptr);
    updateGeometry();
}

QAbstractButton* EditorChipGroup::chip(int index) const {
    return chips_[size_t(index)];
}

QString EditorChipGroup::label(int index) const {
    return chips_[size_t(index)]->label.text;
}

void EditorChipGroup::setSelectedIndex(int index) {
    if (index < -1 || index >= count()) {
        index = -1;
    }
    if (index == selected_) {
        return;
    }
    const bool animate =
        style_.slidingPillResponse > 0 && selected_ >= 0 && index >= 0 && isVisible();
    selected_ = index;
    for (ChipButton* button : chips_) {
        button->update();
    }
    slide_.stop();
    if (animate) {
        slide_.setStartValue(pill_);
        slide_.setEndValue(chipRect(index));
        slide_.start();
    } else {
        pill_ = index >= 0 ? chipRect(index) : QRectF();
    }
    update();
}

void EditorChipGroup::finishTransitions() {
    slide_.stop();
    pill_ = selected_ >= 0 ? chipRect(selected_) : QRectF();
    update();
}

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
        text.font = DesignFont::system(style_.fontSize, QFont::DemiBold);
        widest = std::max(widest, text.size().width());
    }
    const int n = count();
    return QSize(int(std::ceil(n * (widest + 12) + (n - 1) * style_.spacing + 2 * style_.padding)),
                 height());
}

void EditorChipGroup::resizeEvent(QResizeEvent*) {
    for (int index = 0; index < count(); ++index) {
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
    if (style_.slidingPillResponse == 0 || selected_ < 0 || pill_.isEmpty()) {
        return;
    }
    const SurfaceShape pill = SurfaceShape::roundedRect(style_.chipRadius);
    // A soft shadow one pixel down, built from a few widening passes.
    for (int step = 3; step >= 1; --step) {
        pill.fill(
            painter,
            pill_.translated(0, 1).adjusted(-step * 0.4, -step * 0.4 + 0.5, step * 0.4, step * 0.4),
            DesignPalette::black(palette.byScheme(0.2, 0.06) / 3));
    }
    pill.fill(painter, pill_, colors_(selected_, true, palette).fill);
}

} // namespace tovrin
