#pragma once

#include "DesignSystem/ActionBarIconGlyph.hpp"

#include <QObject>

class QVariantAnimation;

namespace tovrin {

// An action-bar glyph that turns clockwise once every 0.9 s while it runs.
// Each start begins again from 0 degrees; `angleChanged` asks the owner to
// repaint.
class SpinningActionBarIconGlyph : public QObject {
    Q_OBJECT

public:
    static constexpr int turnMs = 900;

    explicit SpinningActionBarIconGlyph(ActionBarIconGlyph glyph, QObject* parent = nullptr);

    const ActionBarIconGlyph& glyph() const { return glyph_; }
    void setSymbolName(const QString& symbolName) { glyph_.symbolName = symbolName; }

    void start();
    void stop();
    bool isRunning() const;
    qreal angle() const { return angle_; }

    void paint(QPainter& painter, QPointF centre, const QColor& color) const;

signals:
    void angleChanged(qreal degrees);

private:
    ActionBarIconGlyph glyph_;
    qreal angle_ = 0;
    QVariantAnimation* animation_;
};

} // namespace tovrin
