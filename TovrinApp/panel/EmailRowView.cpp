/*
 * Shows one mail as a row and turns clicks into callbacks. bind is where data enters: it stores
 * the inputs, takes the code and the link out of a changed mail, works out the age and updates the
 * child widgets. trailing() picks one right-hand state from that stored data, and both
 * trailingWidth and paintMain switch on it, so the measured and the painted states agree. Clicks
 * and the context menu use the same cached code and link.
 */
#include "panel/EmailRowView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/IssuerAvatar.hpp"
#include "DesignSystem/RowMiniIconButton.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "core/base/Url.hpp"
#include "panel/CopiedLabel.hpp"
#include "panel/MiniSpinner.hpp"
#include "panel/PanelRowKey.hpp"
#include "panel/PanelText.hpp"
#include "panel/RowContextMenus.hpp"
#include "panel/RowText.hpp"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <chrono>

namespace tovrin {

namespace {

constexpr qreal headerSpacing = 6;
constexpr qreal labelSpacing = 10;
constexpr qreal lineItemSpacing = 5;
constexpr qreal ageSize = 10;
constexpr qreal badgeSize = 9.5;
constexpr qreal pillPadding = 9;
constexpr qreal pillHeight = 26;
constexpr qreal pillRadius = 8;
constexpr qreal codeSize = 14;
constexpr qreal linkSymbolSize = 10.5;
constexpr qreal linkTextSize = 11;
constexpr qreal linkSpacing = 4;

QFont ageFont() {
    return DesignFont::system(ageSize);
}
QFont badgeFont() {
    return DesignFont::system(badgeSize, QFont::Medium);
}
QFont codeFont() {
    return DesignFont::monospaced(codeSize, QFont::DemiBold);
}
QFont linkFont() {
    return DesignFont::system(linkTextSize, QFont::DemiBold);
}

qreal advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

EmailRowView::EmailRowView(QWidget* parent)
    : PanelRowBase(parent), texts_(AppLanguage::zh),
      avatar_(new IssuerAvatar(QString(), IssuerAvatar::rowSize, this)),
      spinner_(new MiniSpinner(this)),
      linkButton_(new RowMiniIconButton("arrow.up.right.square", QString(), this)) {
    // Mouse events over the avatar go to the row beneath it.
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pressAlong(avatar_);
    pressAlong(spinner_);
    spinner_->hide();
    linkButton_->setObjectName("openLink");
    linkButton_->adjustSize();
    linkButton_->hide();
    // The link is read at the moment of the click, so a row bound to another mail since then opens
    // the link it has now.
    connect(linkButton_, &QAbstractButton::clicked, this, [this] {
        if (linkUrl_) {
            callIfSet(actions_.onOpenLink, *linkUrl_);
        }
    });
    connect(linkButton_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { callIfSet(actions_.onHoverControl, "open-link", hovering); });
}

std::string EmailRowView::relativeTimeText(Date receivedAt, Date now, const L10n& texts) {
    // The cast drops the fraction, so 59.9 s counts as 59 and still reads as "Now". A mail dated
    // in the future gives zero or a negative number and ends in the first branch as well.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - receivedAt).count();
    if (elapsed <= 59) {
        return texts.pick("刚刚", "Now");
    }
    if (elapsed <= 3599) {
        // Whole minutes, rounded down: 119 s gives 1, and 3599 s gives 59, the highest value
        // before hours take over.
        return std::to_string(elapsed / 60) + texts.pick("分钟前", "m ago");
    }
    if (elapsed <= 86399) {
        // Rounded down in the same way: 7199 s gives 1, and 86399 s gives 23.
        return std::to_string(elapsed / 3600) + texts.pick("小时前", "h ago");
    }
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch(receivedAt));
    return local.toString("MM-dd HH:mm").toStdString();
}

std::optional<QUrl> EmailRowView::linkUrl(const std::optional<std::string>& link) {
    if (!link || !Url::isWebLink(*link)) {
        return std::nullopt;
    }
    // Links in mail may carry characters unescaped; QUrl's tolerant mode
    // encodes them the way a browser would.
    QUrl url(QString::fromStdString(*link), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The first test looked at the raw text; this one looks at the parsed result, so a link that
    // parses to no host or to another scheme is refused.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        return std::nullopt;
    }
    return url;
}

// Can be called again for the same mail whenever the selection, the time, the language or the
// copied state changes. The stored members have to be set before relayoutChildren runs, because
// the geometry depends on whether there is a link.
void EmailRowView::bind(Inputs inputs, const L10n& texts, EmailRowActions actions) {
    const QString rowId = rowKeyName({RowKind::email, inputs.email.id});
    if (objectName() != rowId) {
        setObjectName(rowId);
    }
    // The comparison has to come before the move below, which overwrites the old record and
    // empties the argument.
    const bool recordChanged = inputs.email != inputs_.email;
    inputs_ = std::move(inputs);
    texts_ = texts;
    actions_ = std::move(actions);
    // Code and link depend on the mail alone, so binding an equal record keeps the values already
    // found.
    if (recordChanged) {
        code_ = inputs_.email.bestOtpCode();
        linkText_ = inputs_.email.bestMagicLink();
        linkUrl_ = linkUrl(linkText_);
    }
    // Worked out at each bind, since the current time and the language can change while the mail
    // stays the same.
    age_ = QString::fromStdString(relativeTimeText(inputs_.email.receivedAt, inputs_.now, texts_));

    const QString issuer = QString::fromStdString(inputs_.email.displayIssuer());
    avatar_->setTitle(issuer);
    setAccessibleName(issuer);
    setAccessibleDescription(QString::fromStdString(inputs_.email.displaySummary()));
    setSelected(inputs_.isSelected);
    const QString help = qtText(texts_.openLink());
    linkButton_->setHelpText(help);
    linkButton_->setAccessibleName(help);
    // A selected row counts as hovered for its button; hoverChanged applies the same rule when
    // only the pointer moves.
    linkButton_->setRowHovered(isHovered() || inputs_.isSelected);
    linkButton_->setVisible(linkUrl_.has_value());
    spinner_->setVisible(inputs_.isExtracting);
    relayoutChildren();
    update();
}

// The first match wins. A spinner hides the copied state, the copied state hides the pills, and a
// mail with both a code and a link shows the code, while its link stays within reach through the
// link button.
EmailRowView::Trailing EmailRowView::trailing() const {
    if (inputs_.isExtracting) {
        return Trailing::spinner;
    }
    if (inputs_.copied == CopyTargetKind::emailCode) {
        return Trailing::copied;
    }
    if (code_) {
        return Trailing::codePill;
    }
    // The pill needs only a link text; opening it needs a link that parses.
    if (linkText_) {
        return Trailing::linkPill;
    }
    return Trailing::nothing;
}

// Has to match what paintMain draws for the same state, because the text column ends where this
// width begins. A pill is its content plus 9 pixels of padding on either side, so a code 50 wide
// needs 68.
qreal EmailRowView::trailingWidth() const {
    switch (trailing()) {
    case Trailing::spinner:
        return MiniSpinner::size;
    case Trailing::copied:
        return CopiedLabel::width(qtText(texts_.copied()), CopiedLabel::trailingSize);
    case Trailing::codePill:
        // trailing() returns this state only when code_ holds a value, so it can be read without a
        // check.
        return advance(codeFont(), QString::fromStdString(*code_)) + 2 * pillPadding;
    case Trailing::linkPill:
        return SymbolTable::glyphExtent(linkSymbolSize) + linkSpacing +
               advance(linkFont(), qtText(texts_.openLink())) + 2 * pillPadding;
    case Trailing::nothing:
        break;
    }
    return 0;
}

// The header without the strip kept for the link button at its right end. That strip exists only
// when the link can be opened; otherwise the area is the full header.
QRectF EmailRowView::mainArea() const {
    const QRectF header = headerRect();
    const qreal buttonWidth = linkUrl_ ? RowMiniIconButton::frameSize + headerSpacing : 0;
    return QRectF(header.left(), header.top(), header.width() - buttonWidth, header.height());
}

void EmailRowView::relayoutChildren() {
    const QRectF header = headerRect();
    avatar_->setGeometry(qRound(header.left()), qRound(header.top()), 30, 30);
    const QRectF face = linkButton_->faceRect();
    // The face may sit inside a larger widget, so its offset is subtracted: the face, not the
    // widget's edge, then ends at the header's right side and is centred vertically.
    linkButton_->move(qRound(header.right() - RowMiniIconButton::frameSize - face.left()),
                      qRound(header.center().y() - RowMiniIconButton::frameSize / 2 - face.top()));
    const QRectF main = mainArea();
    // The spinner is a child widget placed in the slot whose width trailingWidth reserves, so
    // paintMain has nothing to draw for it.
    spinner_->move(qRound(main.right() - MiniSpinner::size),
                   qRound(main.center().y() - MiniSpinner::size / 2.0));
}

void EmailRowView::resizeEvent(QResizeEvent*) {
    relayoutChildren();
}

void EmailRowView::hoverChanged() {
    linkButton_->setRowHovered(isHovered() || inputs_.isSelected);
}

void EmailRowView::paintMain(QPainter& painter, const DesignPalette& palette) {
    const QRectF main = mainArea();
    const qreal trailingW = trailingWidth();
    const QRectF trailingRect(main.right() - trailingW, main.top(), trailingW, main.height());
    // As wide as the trailing slot but 26 high and centred: with the row's centre at 20 it runs
    // from 7 to 33.
    const QRectF pill(trailingRect.left(), main.center().y() - pillHeight / 2, trailingW,
                      pillHeight);
    const QColor pillFill =
        DesignPalette::withOpacity(palette.accent, palette.byScheme(0.18, 0.12));
    switch (trailing()) {
    case Trailing::copied:
        CopiedLabel::paint(painter, trailingRect, qtText(texts_.copied()),
                           CopiedLabel::trailingSize, palette);
        break;
    case Trailing::codePill:
        SurfaceShape::roundedRect(pillRadius).fill(painter, pill, pillFill);
        painter.setFont(codeFont());
        painter.setPen(palette.accent);
        painter.drawText(pill, Qt::AlignCenter, QString::fromStdString(*code_));
        break;
    case Trailing::linkPill: {
        SurfaceShape::roundedRect(pillRadius).fill(painter, pill, pillFill);
        const qreal glyph = SymbolTable::glyphExtent(linkSymbolSize);
        const qreal left = pill.left() + pillPadding;
        SymbolTable::paint(painter, QRectF(left, pill.center().y() - glyph / 2, glyph, glyph),
                           u"arrow.up.right.square", linkSymbolSize, palette.accent);
        painter.setFont(linkFont());
        painter.setPen(palette.accent);
        painter.drawText(
            QRectF(left + glyph + linkSpacing, pill.top(), pill.width(), pill.height()),
            Qt::AlignLeft | Qt::AlignVCenter, qtText(texts_.openLink()));
        break;
    }
    case Trailing::spinner:
    case Trailing::nothing:
        break;
    }

    const qreal textLeft = main.left() + IssuerAvatar::rowSize + labelSpacing;
    // The gap is taken only when something stands on the right; otherwise the text runs to the end
    // of the main area.
    const qreal textRight = trailingW > 0 ? trailingRect.left() - labelSpacing : main.right();
    const qreal top = main.center().y() - RowText::columnHeight() / 2;
    const QRectF titleLine(textLeft, top, textRight - textLeft, RowText::titleHeight());
    // The age and the badge keep their full width; the sender gives way.
    const QString badge = QString::fromStdString(texts_.pick("即将清理", "Clearing"));
    const bool used = inputs_.email.usedAt.has_value();
    // What the title line needs besides the sender. With an age 30 wide and a badge 40 wide this
    // is 5 + 30 + 5 + 40 = 80, which leaves the sender 120 of a 200 pixel line.
    const qreal fixed = lineItemSpacing + advance(ageFont(), age_) +
                        (used ? lineItemSpacing + advance(badgeFont(), badge) : 0);
    QRectF sender = titleLine;
    // In a very narrow row the fixed part can exceed the line, so the sender's width stops at zero
    // instead of turning negative.
    sender.setWidth(std::max<qreal>(0, titleLine.width() - fixed));
    const qreal used1 =
        RowText::drawElided(painter, sender, QString::fromStdString(inputs_.email.displayIssuer()),
                            RowText::titleFont(), palette.primary);
    // The age starts after the width the sender really took, so it follows a short name closely
    // and does not stand at the far end of the line.
    qreal x = sender.left() + used1 + lineItemSpacing;
    painter.setFont(ageFont());
    painter.setPen(palette.tertiary);
    // The extra pixel leaves room for rounding, so the last character is not cut off.
    painter.drawText(QRectF(x, titleLine.top(), advance(ageFont(), age_) + 1, titleLine.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, age_);
    x += advance(ageFont(), age_) + lineItemSpacing;
    if (used) {
        painter.setFont(badgeFont());
        painter.setPen(palette.orange);
        painter.drawText(
            QRectF(x, titleLine.top(), advance(badgeFont(), badge) + 1, titleLine.height()),
            Qt::AlignLeft | Qt::AlignVCenter, badge);
    }
    const QRectF summary(textLeft, titleLine.bottom() + RowText::lineSpacing, textRight - textLeft,
                         RowText::subtitleHeight());
    RowText::drawElided(painter, summary, QString::fromStdString(inputs_.email.displaySummary()),
                        RowText::subtitleFont(), palette.secondary);
}

// The code goes before the link, as in trailing(). The spinner and the copied state are not
// consulted, so a click still works while either is shown. A link text that did not parse leaves
// linkUrl_ empty, and the click then does nothing unless there is a code.
void EmailRowView::activateMain() {
    if (code_) {
        callIfSet(actions_.onCopyCode, *code_);
    } else if (linkUrl_) {
        callIfSet(actions_.onOpenLink, *linkUrl_);
    }
}

void EmailRowView::fillContextMenu(QMenu& menu) const {
    fillEmailRowMenu(menu, code_, linkText_, linkUrl_, inputs_.isAiConfigured, texts_, actions_);
}

} // namespace tovrin
