/*
 * Draws a command button with an optional symbol before its title, in the colours of its variant.
 * faceSize() and paintFace() work from the same fonts, paddings and symbol extent, so a change to
 * one needs the same change in the other or the text no longer fits its face. The colours come
 * from the static colors(), which depends on its arguments alone and is given the hover highlight
 * at each paint.
 */
#include "settings/SettingsPillButton.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal cornerRadius = 8;
constexpr qreal spacing = 5;

// A share of 0 gives `from` and 1 gives `to`; lerp(0.08, 0.14, 0.5) is 0.11.
qreal lerp(qreal from, qreal to, qreal share) {
    return from + (to - from) * share;
}

} // namespace

SettingsPillButton::SettingsPillButton(const QString& title, const QString& symbol,
                                       SettingsButtonVariant variant, qreal height, QWidget* parent)
    : SettingsPressButtonStyle(120, parent), symbol_(symbol), variant_(variant), height_(height) {
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsPillButton::setSymbol(const QString& symbol) {
    if (symbol == symbol_) {
        return;
    }
    symbol_ = symbol;
    // A symbol that appears or goes away changes the width, so the layout has to measure again.
    updateGeometry();
    update();
}

void SettingsPillButton::setVariant(SettingsButtonVariant variant) {
    if (variant == variant_) {
        return;
    }
    variant_ = variant;
    // A repaint is enough, since the variant affects colours but not the size.
    update();
}

// Each case lists foreground, fill and border in that order. Hovering strengthens the tints of the
// grey, warning and destructive variants, while the primary fill becomes slightly more
// transparent, from 1 down to 0.88.
SettingsPillButton::Colors SettingsPillButton::colors(SettingsButtonVariant variant,
                                                      const DesignPalette& palette, qreal h) {
    const bool dark = palette.isDark;
    const auto& w = DesignPalette::white;
    const auto& b = DesignPalette::black;
    const auto at = DesignPalette::withOpacity;
    switch (variant) {
    case SettingsButtonVariant::secondary:
        return {palette.primary, dark ? w(lerp(0.08, 0.14, h)) : b(lerp(0.045, 0.085, h)),
                dark ? w(lerp(0.11, 0.20, h)) : b(lerp(0.075, 0.13, h))};
    case SettingsButtonVariant::primary:
        return {QColor(Qt::white), at(palette.accent, lerp(1, 0.88, h)),
                w(palette.byScheme(0.18, 0.22))};
    case SettingsButtonVariant::warning:
        return {dark ? palette.orange : DesignPalette::rgb(0.78, 0.42, 0.04),
                at(palette.orange, dark ? lerp(0.15, 0.24, h) : lerp(0.10, 0.16, h)),
                at(palette.orange, lerp(0.28, 0.45, h))};
    case SettingsButtonVariant::destructive:
        return {dark ? DesignPalette::rgb(1.0, 0.42, 0.42) : DesignPalette::rgb(0.78, 0.16, 0.16),
                at(palette.red, dark ? lerp(0.14, 0.24, h) : lerp(0.09, 0.15, h)),
                at(palette.red, lerp(0.24, 0.40, h))};
    }
    // Reached only by a value outside the enum; the colours are then default-constructed and
    // invalid.
    return {};
}

QSizeF SettingsPillButton::faceSize() const {
    const QFontMetricsF metrics(DesignFont::system(isLarge() ? 12 : 11.5, QFont::DemiBold));
    // At a height of 30 the title gets 14 on each side, 28 in all; below 30 it gets 11 on each
    // side, 22 in all. A symbol adds its extent and the gap of 5.
    qreal width = metrics.horizontalAdvance(text()) + 2 * (isLarge() ? 14 : 11);
    if (!symbol_.isEmpty()) {
        width += SymbolTable::glyphExtent(isLarge() ? 11.5 : 11) + spacing;
    }
    return {width, height_};
}

void SettingsPillButton::paintFace(QPainter& painter, const QRectF& face) {
    if (!isEnabled()) {
        // Multiplied so that an opacity already set on the painter, such as one for the pressed
        // state, is kept.
        painter.setOpacity(painter.opacity() * disabledOpacity);
    }
    const Colors c = colors(variant_, DesignPalette::of(*this), highlight());
    const SurfaceShape shape = SurfaceShape::roundedRect(cornerRadius);
    shape.fill(painter, face, c.fill);
    shape.strokeInside(painter, face, c.border, 0.65);

    const qreal padding = isLarge() ? 14 : 11;
    qreal x = face.left() + padding;
    if (!symbol_.isEmpty()) {
        const qreal extent = SymbolTable::glyphExtent(isLarge() ? 11.5 : 11);
        SymbolTable::paint(painter, QRectF(x, face.center().y() - extent / 2, extent, extent),
                           symbol_, isLarge() ? 11.5 : 11, c.foreground);
        x += extent + spacing;
    }
    painter.setFont(DesignFont::system(isLarge() ? 12 : 11.5, QFont::DemiBold));
    painter.setPen(c.foreground);
    // The text takes what lies between x and the right padding: on a small face 100 wide without a
    // symbol, x is 11 and 78 remain.
    painter.drawText(QRectF(x, face.top(), face.right() - padding - x, face.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

} // namespace tovrin
