/*
 * Builds and paints a rounded card: a header row above a body layout that callers fill through the
 * pointer from `body()`. The constructor creates both layouts once; later calls change only the
 * title, the trailing widget or the body's spacing. The layout margins and the painted face share
 * `shadowMargin`, so contents stay inside the face while the shadow has room around it. Colours
 * are looked up at each paint, so nothing has to be refreshed when the scheme changes.
 */
#include "settings/SettingsCardView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/ShadowImage.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "settings/SettingsLabel.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tovrin {

namespace {

constexpr qreal cornerRadius = 15;
constexpr int padding = 16;

} // namespace

// A fixed 28 by 28 tile that paints the symbol over a faint fill and border, both tints of the
// primary colour. It has no setter, so its symbol stays the one given at construction.
class SettingsCardView::IconTile : public QWidget {
public:
    IconTile(const QString& symbol, QWidget* parent) : QWidget(parent), symbol_(symbol) {
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DesignPalette palette = DesignPalette::of(*this);
        const auto at = DesignPalette::withOpacity;
        const SurfaceShape shape = SurfaceShape::roundedRect(8);
        shape.fill(painter, rect(), at(palette.primary, palette.byScheme(0.09, 0.052)));
        shape.strokeInside(painter, rect(), at(palette.primary, palette.byScheme(0.10, 0.06)), 0.5);
        SymbolTable::paint(painter, rect(), symbol_, 13, at(palette.primary, 0.86));
    }

private:
    QString symbol_;
};

SettingsCardView::SettingsCardView(const QString& symbolName, const QString& title, QWidget* parent)
    : QWidget(parent), symbolName_(symbolName) {
    setAccessibleName(title);
    // With a vertical policy of Maximum the card never grows past its size hint, so spare page
    // height does not stretch it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    // The margin is counted from the widget's edge: 16 + 6 = 22, which leaves 16 between the
    // painted face and the contents.
    column->setContentsMargins(padding + shadowMargin, padding + shadowMargin,
                               padding + shadowMargin, padding + shadowMargin);
    column->setSpacing(13);

    header_ = new QHBoxLayout;
    header_->setSpacing(10);
    header_->setContentsMargins(0, 0, 0, 0);
    if (!symbolName.isEmpty()) {
        header_->addWidget(new IconTile(symbolName, this));
    }
    title_ = new SettingsLabel(title, DesignFont::system(13.5, QFont::DemiBold),
                               SettingsLabel::Tone::primary, this);
    title_->setObjectName(QStringLiteral("cardTitle"));
    header_->addWidget(title_);
    // The stretch takes the free width, which pushes a trailing widget to the right edge; the
    // fixed 8 after it keeps a gap even when the title fills the row.
    header_->addStretch(1);
    header_->addSpacing(8);
    column->addLayout(header_);

    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(12);
    column->addLayout(body_);
}

void SettingsCardView::setTitle(const QString& title) {
    title_->setTextIfChanged(title);
    setAccessibleName(title);
}

QString SettingsCardView::title() const {
    return title_->text();
}

// Null removes the current trailing widget and leaves the header without one. The new widget is
// appended after the stretch and the gap, so it always ends up last in the row.
void SettingsCardView::setTrailing(QWidget* trailing) {
    if (trailing_) {
        header_->removeWidget(trailing_);
        // Deletion waits for the event loop, so a trailing widget may be replaced from a handler
        // of its own signal.
        trailing_->deleteLater();
    }
    trailing_ = trailing;
    if (trailing_) {
        trailing_->setParent(this);
        header_->addWidget(trailing_);
    }
}

void SettingsCardView::setBodySpacing(int spacing) {
    body_->setSpacing(spacing);
}

void SettingsCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    // A 200 by 100 widget gets a face of 188 by 88 at (6, 6).
    const QRectF face =
        QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    const QPainterPath shape = continuousRoundedRect(face, cornerRadius);
    const QImage shadow = ShadowImage::render(size(), devicePixelRatioF(), shape, QPointF(0, 2),
                                              palette.byScheme(0.16, 0.025), 7);
    // The shadow goes down first because the face's fill is translucent and is laid over it.
    painter.drawImage(QPointF(0, 0), shadow);
    const SurfaceShape surface = SurfaceShape::roundedRect(cornerRadius);
    surface.fill(painter, face,
                 palette.isDark ? DesignPalette::white(0.05) : DesignPalette::white(0.86));
    surface.strokeInside(painter, face,
                         DesignPalette::withOpacity(palette.primary, palette.byScheme(0.12, 0.075)),
                         0.75);
}

} // namespace tovrin
