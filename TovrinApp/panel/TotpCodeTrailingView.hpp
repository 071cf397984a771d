#pragma once

#include "core/model/TotpCode.hpp"
#include "core/text/L10n.hpp"

#include <QRectF>
#include <optional>
#include <string>

class QPainter;
class QWidget;

namespace tovrin {

class CountdownRing;
struct DesignPalette;

// The right-hand part of a TOTP row: the grouped code and its countdown ring,
// or "Copied" with a check mark, or nothing when the ticker has no code. It
// lives inside the row's painting (so it shrinks with the row's pressed main
// area); only the ring is a widget of its own, for its 0.25 s sweep.
class TotpCodeTrailingView {
public:
    enum class Content { nothing, code, copied };

    static constexpr qreal codeSize = 14.5;
    static constexpr qreal ringSpacing = 6.5;

    explicit TotpCodeTrailingView(QWidget* row);

    // Returns whether the width of the part changed.
    bool set(const std::optional<TotpCode>& code, bool isCopied, const L10n& texts);
    Content content() const;
    const std::optional<TotpCode>& code() const { return code_; }
    // The part's natural width; it is never compressed.
    qreal width() const;
    // Paints into `rect` (right-aligned, vertically centred) and places the ring.
    void paint(QPainter& painter, const QRectF& rect, const DesignPalette& palette) const;
    void place(const QRectF& rect);
    CountdownRing* ring() const { return ring_; }
    // The colour of the code: red at 5 s and below, accent above.
    static bool isCodeUrgent(const TotpCode& code) { return code.remainingSeconds <= 5; }

private:
    qreal codeWidth() const;

    std::optional<TotpCode> code_;
    bool isCopied_ = false;
    QString copiedText_;
    CountdownRing* ring_;
    mutable std::string measuredCode_;
    mutable qreal measuredCodeWidth_ = 0;
};

} // namespace tovrin
