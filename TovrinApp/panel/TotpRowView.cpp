/*
 * Lays out and paints one TOTP row and keeps it in step with the ticker. bind() takes new inputs,
 * texts and actions, hands them to the child widgets and the trailing part, and lays everything
 * out again; between binds, tickerChanged() refreshes just the code. The layout runs from right to
 * left: the command button takes its frame from the header, the main area is what is left, the
 * trailing part sits at its right end, and the title and subtitle get the rest. Because
 * trailingRect() depends on the trailing part's width, that part must be updated before
 * relayoutChildren() runs.
 */
#include "panel/TotpRowView.hpp"

#include "DesignSystem/CountdownRing.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/IssuerAvatar.hpp"
#include "DesignSystem/RowMiniIconButton.hpp"
#include "panel/PanelRowKey.hpp"
#include "panel/PanelText.hpp"
#include "panel/RevealedPlaintextStripView.hpp"
#include "panel/RowContextMenus.hpp"
#include "panel/RowText.hpp"
#include "state/TotpTicker.hpp"

#include <QPainter>
#include <cmath>

namespace tovrin {

namespace {

// Gap between the main area and the command button. The next one separates the text from the
// avatar and the trailing part, the last one the star from the title.
constexpr qreal headerSpacing = 6;
constexpr qreal labelSpacing = 10;
constexpr qreal starSpacing = 4;

} // namespace

// The ticker is kept by reference and must outlive the row. The button handlers read actions_ when
// they fire, so they are connected once here and still use the actions of the latest bind().
TotpRowView::TotpRowView(const TotpTicker& ticker, QWidget* parent)
    : PanelRowBase(parent), ticker_(ticker), texts_(AppLanguage::zh),
      avatar_(new IssuerAvatar(QString(), IssuerAvatar::rowSize, this)), trailing_(this),
      terminal_(new RowMiniIconButton("terminal", QString(), this)) {
    // Mouse events pass through the avatar and the ring to the row beneath, so a click on either
    // counts as a click on the row.
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    trailing_.ring()->setAttribute(Qt::WA_TransparentForMouseEvents);
    pressAlong(avatar_);
    pressAlong(trailing_.ring());
    terminal_->setObjectName("aiCommand");
    terminal_->adjustSize();
    connect(terminal_, &QAbstractButton::clicked, this,
            [this] { callIfSet(actions_.onCopyAiCommand); });
    connect(terminal_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { callIfSet(actions_.onHoverControl, "ai-cmd", hovering); });
    connect(&ticker_, &TotpTicker::totpCodesChanged, this, &TotpRowView::tickerChanged);
}

int TotpRowView::heightFor(const TotpItem& item, qreal secretShown, int width) {
    return heightWithStrip(item.secret, secretShown, width);
}

// Asks the ticker afresh on each call and returns a copy, or nothing when the ticker holds no code
// for this item's id.
std::optional<TotpCode> TotpRowView::currentCode() const {
    const auto& codes = ticker_.totpCodes();
    const auto it = codes.find(inputs_.item.id);
    if (it == codes.end()) {
        return std::nullopt;
    }
    return it->second;
}

void TotpRowView::bind(Inputs inputs, const L10n& texts, TotpRowActions actions) {
    // Compared before the new inputs are moved over the old ones. Selection and the revealed
    // secret are left out, since they are passed on through setSelected() and bindStrip() below.
    const bool repaint =
        inputs.item != inputs_.item || inputs.copied != inputs_.copied || !(texts == texts_);
    const QString rowId = rowKeyName({RowKind::totp, inputs.item.id});
    if (objectName() != rowId) {
        setObjectName(rowId);
    }
    inputs_ = std::move(inputs);
    texts_ = texts;
    actions_ = std::move(actions);

    const QString name = QString::fromStdString(inputs_.item.displayName());
    avatar_->setTitle(name);
    setAccessibleName(name);
    setAccessibleDescription(QString::fromStdString(texts_.totpSubtitle(inputs_.item)));
    setSelected(inputs_.isSelected);
    const bool commandCopied = inputs_.copied == CopyTargetKind::totpAiCommand;
    terminal_->setSymbol(commandCopied ? "checkmark" : "terminal");
    terminal_->setHighlighted(commandCopied);
    // A selected row shows its button as if hovered. hoverChanged() uses the same expression, so
    // the two must be changed together.
    terminal_->setRowHovered(isHovered() || inputs_.isSelected);
    const QString help = qtText(texts_.copyAICommand());
    terminal_->setHelpText(help);
    terminal_->setAccessibleName(help);
    trailing_.set(currentCode(), inputs_.copied == CopyTargetKind::totpCode, texts_);

    // These callbacks also go through actions_ at the time of the call instead of keeping a copy
    // of the handler.
    bindStrip(
        inputs_.item.secret, stripShown(inputs_.isSecretRevealed, inputs_.secretShown), texts_,
        [this] { callIfSet(actions_.onCopySecret); },
        [this] { callIfSet(actions_.onToggleReveal); });
    relayoutChildren();
    if (repaint) {
        update();
    }
}

void TotpRowView::tickerChanged() {
    const std::optional<TotpCode> code = currentCode();
    // The signal covers the ticker's codes as a whole, so a row whose own code is unchanged stops
    // here without layout or painting.
    if (code == trailing_.code()) {
        return;
    }
    // The title and subtitle end where the trailing part begins, so a new width means repainting
    // the whole row. With the same width only the trailing rectangle is repainted, widened by 2
    // pixels on each side.
    const bool widthChanged =
        trailing_.set(code, inputs_.copied == CopyTargetKind::totpCode, texts_);
    relayoutChildren();
    // A tick moves only the code and the ring; the rest of the row stays.
    update(widthChanged ? rect() : trailingRect().adjusted(-2, -2, 2, 2).toAlignedRect());
}

QRectF TotpRowView::mainArea() const {
    const QRectF header = headerRect();
    return QRectF(header.left(), header.top(),
                  header.width() - RowMiniIconButton::frameSize - headerSpacing, header.height());
}

// With nothing to show the width is 0, which leaves an empty rectangle at the main area's right
// edge.
QRectF TotpRowView::trailingRect() const {
    const QRectF main = mainArea();
    const qreal width = trailing_.width();
    return QRectF(main.right() - width, main.top(), width, main.height());
}

void TotpRowView::relayoutChildren() {
    const QRectF header = headerRect();
    avatar_->setGeometry(qRound(header.left()), qRound(header.top()), 30, 30);
    // The button's face may lie inside a larger widget, so its offset is subtracted to align the
    // face and not the widget. With a face starting at x = 3, the widget moves 3 pixels further
    // left.
    const QRectF face = terminal_->faceRect();
    terminal_->move(qRound(header.right() - RowMiniIconButton::frameSize - face.left()),
                    qRound(header.center().y() - RowMiniIconButton::frameSize / 2 - face.top()));
    trailing_.place(trailingRect());
    placeStrip();
}

void TotpRowView::resizeEvent(QResizeEvent*) {
    relayoutChildren();
}

void TotpRowView::hoverChanged() {
    terminal_->setRowHovered(isHovered() || inputs_.isSelected);
}

void TotpRowView::paintMain(QPainter& painter, const DesignPalette& palette) {
    const QRectF main = mainArea();
    const QRectF trailing = trailingRect();
    trailing_.paint(painter, trailing, palette);

    const qreal textLeft = main.left() + IssuerAvatar::rowSize + labelSpacing;
    // An empty trailing part needs no gap, so the text then runs to the end of the main area.
    // Otherwise it stops 10 pixels before the code.
    const qreal textRight = trailing_.width() > 0 ? trailing.left() - labelSpacing : main.right();
    const qreal top = main.center().y() - RowText::columnHeight() / 2;
    QRectF titleLine(textLeft, top, textRight - textLeft, RowText::titleHeight());
    // The star pushes only the title to the right. The subtitle below is built from textLeft again
    // and stays aligned with the unstarred rows.
    if (inputs_.item.favorite) {
        const qreal star = RowText::drawStar(painter, titleLine, palette.orange);
        titleLine.setLeft(titleLine.left() + star + starSpacing);
    }
    RowText::drawElided(painter, titleLine, QString::fromStdString(inputs_.item.displayName()),
                        RowText::titleFont(), palette.primary);
    const QRectF subtitle(textLeft, titleLine.bottom() + RowText::lineSpacing, textRight - textLeft,
                          RowText::subtitleHeight());
    RowText::drawElided(painter, subtitle,
                        QString::fromStdString(texts_.totpSubtitle(inputs_.item)),
                        RowText::subtitleFont(), palette.secondary);
}

void TotpRowView::activateMain() {
    // The code is looked up at the moment of the click, not when the row was
    // last painted, so a click just after the step changed copies the new code.
    if (const auto code = currentCode()) {
        // Without a code the click does nothing.
        callIfSet(actions_.onCopyCode, code->code);
    }
}

// The menu receives the code as it stands when the menu is filled.
void TotpRowView::fillContextMenu(QMenu& menu) const {
    fillTotpRowMenu(menu, inputs_.item, currentCode(), inputs_.isSecretRevealed, texts_, actions_);
}

} // namespace tovrin
