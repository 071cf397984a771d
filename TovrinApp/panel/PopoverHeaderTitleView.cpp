/*
 * Draws the left end of the panel header as either the brand or the label of a hovered control. A
 * change in the shared hover state or a new language leads to refresh(), which works out the label
 * once and stores it. Painting, the emblem's visibility and the accessible name then follow from
 * that stored value. An id the label table does not hold falls back to the brand.
 */
#include "panel/PopoverHeaderTitleView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/PanelHoverHeaderState.hpp"
#include "DesignSystem/TovrinEmblemView.hpp"
#include "panel/PanelText.hpp"
#include "panel/RowText.hpp"

#include <QPainter>
#include <array>
#include <utility>

namespace tovrin {

namespace {

constexpr qreal brandSpacing = 7;
const QString brandTitle = QStringLiteral("Tovrin");

} // namespace

// The hover state is kept by reference, so it must outlive this widget. Texts start in Chinese
// until setL10n() is called, and the closing refresh() sets the emblem and accessible name without
// waiting for a hover.
PopoverHeaderTitleView::PopoverHeaderTitleView(const PanelHoverHeaderState& hoverState,
                                               QWidget* parent)
    : QWidget(parent), hoverState_(hoverState), texts_(AppLanguage::zh),
      emblem_(new TovrinEmblemView(this)) {
    setObjectName("headerTitle");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    emblem_->setObjectName("brandEmblem");
    connect(&hoverState_, &PanelHoverHeaderState::hoveredControlIdChanged, this,
            &PopoverHeaderTitleView::refresh);
    refresh();
}

std::optional<std::string> PopoverHeaderTitleView::labelFor(const std::optional<QString>& id,
                                                            const L10n& texts) {
    if (!id) {
        return std::nullopt;
    }
    // The length is part of the type: an eleventh entry does not compile, while taking one out
    // without lowering the 10 leaves a slot with a null id.
    const std::array<std::pair<const char*, std::string>, 10> labels = {{
        {"add", std::string(texts.add())},
        {"refresh", std::string(texts.syncMail())},
        {"settings", std::string(texts.settings())},
        {"lock", std::string(texts.lock())},
        {"quit", std::string(texts.quit())},
        {"clear-mail", texts.pick("清空邮箱验证码", "Clear Mail Codes")},
        {"ai-cmd", std::string(texts.copyAICommand())},
        {"copy-user", std::string(texts.copyUsername())},
        {"copy-login-totp", std::string(texts.copyTotp())},
        {"open-link", std::string(texts.openLink())},
    }};
    for (const auto& [controlId, label] : labels) {
        if (*id == QLatin1String(controlId)) {
            return label;
        }
    }
    return std::nullopt;
}

void PopoverHeaderTitleView::setL10n(const L10n& texts) {
    // PopoverView passes the texts on each chrome refresh, so equal ones are dropped here before
    // they cause a repaint.
    if (!(texts == texts_)) {
        texts_ = texts;
        refresh();
    }
}

void PopoverHeaderTitleView::refresh() {
    label_ = labelFor(hoverState_.hoveredControlId(), texts_);
    emblem_->setVisible(!label_);
    setAccessibleName(shownText());
    update();
}

bool PopoverHeaderTitleView::showsBrand() const {
    return !label_;
}

QString PopoverHeaderTitleView::shownText() const {
    return label_ ? QString::fromStdString(*label_) : brandTitle;
}

void PopoverHeaderTitleView::resizeEvent(QResizeEvent*) {
    const QSize emblem = emblem_->sizeHint();
    // Centres the emblem vertically: with a height of 30 and an emblem 20 high, it sits at y = 5.
    emblem_->setGeometry(0, (height() - emblem.height()) / 2, emblem.width(), emblem.height());
}

void PopoverHeaderTitleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    // The emblem is hidden while a label stands, so the label takes the full width from x = 0.
    if (label_) {
        RowText::drawElided(painter, QRectF(rect()), shownText(),
                            DesignFont::system(13, QFont::DemiBold), palette.primary);
        return;
    }
    // The product name is never truncated.
    painter.setFont(DesignFont::system(13.5, QFont::DemiBold));
    painter.setPen(palette.primary);
    const qreal left = emblem_->sizeHint().width() + brandSpacing;
    painter.drawText(QRectF(left, 0, width() + 200, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     brandTitle);
}

} // namespace tovrin
