/*
 * Presents one stored credential as a row, with child widgets for the avatar and buttons and
 * painted text for the rest. bind() stores the inputs, texts and callbacks, derives from them
 * which buttons are visible, binds the strip and lays out the children. That visibility is shared
 * state: relayoutChildren() places the visible controls from the right, controlsWidth() adds up
 * the same controls, and mainArea() leaves the remainder to paintMain(). Between two binds the
 * ticker can show or hide the pill, which repeats the layout.
 */
#include "panel/SecretRowView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/IssuerAvatar.hpp"
#include "DesignSystem/RowMiniIconButton.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "core/base/Text.hpp"
#include "panel/CopiedLabel.hpp"
#include "panel/LoginTotpPillView.hpp"
#include "panel/PanelRowKey.hpp"
#include "panel/PanelText.hpp"
#include "panel/RevealedPlaintextStripView.hpp"
#include "panel/RowContextMenus.hpp"
#include "panel/RowText.hpp"
#include "state/TotpTicker.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace tovrin {

namespace {

constexpr qreal headerSpacing = 6;
constexpr qreal labelSpacing = 10;
constexpr qreal titleSpacing = 5;
constexpr qreal badgeSize = 9.5;
constexpr qreal badgeHorizontalPadding = 5.5;
constexpr qreal badgeVerticalPadding = 1.5;
constexpr qreal maskedSize = 10.5;

QFont badgeFont() {
    return DesignFont::system(badgeSize, QFont::DemiBold);
}
QFont maskedFont() {
    return DesignFont::monospaced(maskedSize);
}

struct BadgeColors {
    QColor text;
    QColor fill;
};

BadgeColors badgeColors(AiAccessPolicy policy, const DesignPalette& palette) {
    switch (policy) {
    case AiAccessPolicy::prompt:
        return {palette.isDark ? palette.orange : DesignPalette::rgb(0.78, 0.42, 0.04),
                DesignPalette::withOpacity(palette.orange, palette.byScheme(0.2, 0.14))};
    case AiAccessPolicy::allow:
        return {palette.isDark ? DesignPalette::rgb(0.3, 0.85, 0.48)
                               : DesignPalette::rgb(0.1, 0.56, 0.28),
                DesignPalette::withOpacity(palette.green, palette.byScheme(0.2, 0.14))};
    case AiAccessPolicy::deny:
        break;
    }
    return {palette.secondary,
            DesignPalette::withOpacity(palette.primary, palette.byScheme(0.11, 0.065))};
}

} // namespace

SecretRowView::SecretRowView(const TotpTicker& ticker, QWidget* parent)
    : PanelRowBase(parent), ticker_(ticker), texts_(AppLanguage::zh),
      avatar_(new IssuerAvatar(QString(), IssuerAvatar::rowSize, this)),
      totpPill_(new LoginTotpPillView(ticker, this)),
      username_(new RowMiniIconButton("person", QString(), this)),
      terminal_(new RowMiniIconButton("terminal", QString(), this)) {
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pressAlong(avatar_);
    username_->setObjectName("copyUsername");
    terminal_->setObjectName("aiCommand");
    // relayoutChildren() only moves these two buttons, so they get their size here; the pill is
    // sized there, at each layout that shows it.
    for (RowMiniIconButton* button : {username_, terminal_}) {
        button->adjustSize();
    }
    // Hidden explicitly, so that showing the row before bind() has run does not show them too.
    totpPill_->hide();
    username_->hide();
    // The handlers read actions_ when the signal arrives, so bind() can replace the callbacks
    // without reconnecting.
    connect(totpPill_, &LoginTotpPillView::copyRequested, this,
            [this](const std::string& code) { callIfSet(actions_.onCopyLoginTotp, code); });
    connect(totpPill_, &ScaledButton::hoverChanged, this, [this](bool hovering) {
        callIfSet(actions_.onHoverControl, "copy-login-totp", hovering);
    });
    connect(username_, &QAbstractButton::clicked, this,
            [this] { callIfSet(actions_.onCopyUsername); });
    connect(username_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { callIfSet(actions_.onHoverControl, "copy-user", hovering); });
    connect(terminal_, &QAbstractButton::clicked, this,
            [this] { callIfSet(actions_.onCopyAiCommand); });
    connect(terminal_, &ScaledButton::hoverChanged, this,
            [this](bool hovering) { callIfSet(actions_.onHoverControl, "ai-cmd", hovering); });
    // The pill comes and goes with the ticker; the controls beside it move.
    connect(&ticker_, &TotpTicker::secretTotpCodesChanged, this, [this] {
        const bool shown = totpPill_->isVisibleTo(this);
        // The same test as in bind(); keep the two alike, or a tick would undo what bind()
        // decided.
        const bool wanted = inputs_.secret.kind == CredentialKind::login &&
                            !inputs_.secret.totpSecret.empty() && !anyCopied() &&
                            totpPill_->hasCode();
        // A wanted pill is laid out again at each signal, since relayoutChildren() refits it to
        // its face. A pill that has just gone gives its room back. If it was neither shown nor
        // wanted, nothing happens.
        if (shown != wanted || wanted) {
            totpPill_->setVisible(wanted);
            relayoutChildren();
            if (shown != wanted) {
                update();
            }
        }
    });
}

int SecretRowView::heightFor(const SecretItem& secret, qreal valueShown, int width) {
    return heightWithStrip(secret.value, valueShown, width);
}

bool SecretRowView::anyCopied() const {
    // A copied AI command shows as a checkmark on its own button, so it does not push the other
    // controls aside. The first test is needed because an empty optional also compares unequal to
    // the kind.
    return inputs_.copied && inputs_.copied != CopyTargetKind::secretAiCommand;
}

void SecretRowView::bind(Inputs inputs, const L10n& texts, SecretRowActions actions) {
    const QString rowId = rowKeyName({RowKind::secret, inputs.secret.id});
    if (objectName() != rowId) {
        setObjectName(rowId);
    }
    // Stored first, because subtitleText(), anyCopied() and hoverChanged() below read these
    // members, not the arguments.
    inputs_ = std::move(inputs);
    texts_ = texts;
    actions_ = std::move(actions);
    const bool isLogin = inputs_.secret.kind == CredentialKind::login;

    const QString name = QString::fromStdString(inputs_.secret.name);
    avatar_->setTitle(name);
    avatar_->setSymbol(isLogin ? "person.badge.key.fill" : "key.fill");
    avatar_->setTintOverride(isLogin ? std::optional(DesignPalette::rgb(0.44, 0.36, 0.94))
                                     : std::nullopt);
    setAccessibleName(name);
    setAccessibleDescription(subtitleText());
    setSelected(inputs_.isSelected);

    totpPill_->setSecretId(inputs_.secret.id);
    const QString totpHelp = qtText(texts_.copyTotp());
    totpPill_->setToolTip(totpHelp);
    totpPill_->setAccessibleName(totpHelp);
    totpPill_->setVisible(isLogin && !inputs_.secret.totpSecret.empty() && !anyCopied() &&
                          totpPill_->hasCode());
    const QString userHelp = qtText(texts_.copyUsername());
    username_->setHelpText(userHelp);
    username_->setAccessibleName(userHelp);
    username_->setVisible(isLogin && !inputs_.secret.username.empty() && !anyCopied());
    const bool commandCopied = inputs_.copied == CopyTargetKind::secretAiCommand;
    terminal_->setSymbol(commandCopied ? "checkmark" : "terminal");
    terminal_->setHighlighted(commandCopied);
    const QString commandHelp = qtText(texts_.copyAICommand());
    terminal_->setHelpText(commandHelp);
    terminal_->setAccessibleName(commandHelp);
    // Called by hand because the selection may have changed without a hover event.
    hoverChanged();

    // One callback copies, as a click on the row does, and the other toggles the reveal. Binding
    // comes before relayoutChildren(), which ends by placing the strip.
    bindStrip(
        inputs_.secret.value, stripShown(inputs_.isRevealed, inputs_.valueShown), texts_,
        [this] { callIfSet(actions_.onCopyPrimary); },
        [this] { callIfSet(actions_.onToggleReveal); });
    relayoutChildren();
    update();
}

SecretRowView::Trailing SecretRowView::trailing() const {
    // A fresh copy outranks the masked value. With only the AI command copied, an unrevealed
    // key-value secret still yields maskedValue; once revealed it yields nothing.
    if (inputs_.copied == CopyTargetKind::secretValue) {
        return Trailing::primaryCopied;
    }
    if (inputs_.copied == CopyTargetKind::secretUsername) {
        return Trailing::userCopied;
    }
    if (inputs_.copied == CopyTargetKind::secretTotpCode) {
        return Trailing::totpCopied;
    }
    if (inputs_.secret.kind == CredentialKind::kv && !inputs_.isRevealed) {
        return Trailing::maskedValue;
    }
    return Trailing::nothing;
}

QString SecretRowView::subtitleText() const {
    const std::string subtitle = text::trimmed(inputs_.secret.subtitle());
    // A subtitle made up of blanks counts as empty after trimming and gives way to the masked
    // value.
    return QString::fromStdString(subtitle.empty() ? inputs_.secret.maskedValue() : subtitle);
}

// Has to add up what relayoutChildren() places. With a frameSize of 24, the terminal button alone
// takes 24, the username button makes it 54, and a pill face 60 wide makes it 120.
qreal SecretRowView::controlsWidth() const {
    qreal width = RowMiniIconButton::frameSize;
    if (username_->isVisibleTo(this)) {
        width += RowMiniIconButton::frameSize + headerSpacing;
    }
    if (totpPill_->isVisibleTo(this)) {
        width += totpPill_->faceRect().width() + headerSpacing;
    }
    return width;
}

QRectF SecretRowView::mainArea() const {
    const QRectF header = headerRect();
    // One more gap keeps the text off the leftmost control: a header 360 wide with 120 of controls
    // leaves 234.
    return QRectF(header.left(), header.top(), header.width() - controlsWidth() - headerSpacing,
                  header.height());
}

void SecretRowView::relayoutChildren() {
    const QRectF header = headerRect();
    avatar_->setGeometry(qRound(header.left()), qRound(header.top()), 30, 30);
    qreal right = header.right();
    // Aligns the button's face, not the widget around it. With right at 400 and a face 24 wide
    // that starts 2 inside its widget, the widget moves to 374, the face covers 376 to 400, and
    // right becomes 370.
    const auto place = [&](ScaledButton* button, qreal faceWidth) {
        const QRectF face = button->faceRect();
        button->move(qRound(right - faceWidth - face.left()),
                     qRound(header.center().y() - face.height() / 2 - face.top()));
        right -= faceWidth + headerSpacing;
    };
    place(terminal_, RowMiniIconButton::frameSize);
    if (username_->isVisibleTo(this)) {
        place(username_, RowMiniIconButton::frameSize);
    }
    if (totpPill_->isVisibleTo(this)) {
        // Resized first, so that the face measured on the next line has its current width.
        totpPill_->adjustSize();
        place(totpPill_, totpPill_->faceRect().width());
    }
    placeStrip();
}

void SecretRowView::resizeEvent(QResizeEvent*) {
    relayoutChildren();
}

void SecretRowView::hoverChanged() {
    const bool rowHovered = isHovered() || inputs_.isSelected;
    username_->setRowHovered(rowHovered);
    terminal_->setRowHovered(rowHovered);
}

void SecretRowView::paintMain(QPainter& painter, const DesignPalette& palette) {
    const QRectF main = mainArea();
    const bool isLogin = inputs_.secret.kind == CredentialKind::login;
    QString trailingText;
    qreal trailingW = 0;
    switch (trailing()) {
    case Trailing::primaryCopied:
        trailingText = isLogin ? QString::fromStdString(texts_.pick("已复制密码", "Copied"))
                               : qtText(texts_.copied());
        break;
    case Trailing::userCopied:
        trailingText = QString::fromStdString(texts_.pick("已复制用户名", "Copied"));
        break;
    case Trailing::totpCopied:
        trailingText = QString::fromStdString(texts_.pick("已复制 2FA", "Copied"));
        break;
    case Trailing::maskedValue:
        trailingText = QString::fromStdString(inputs_.secret.maskedValue());
        break;
    case Trailing::nothing:
        break;
    }
    if (trailing() == Trailing::maskedValue) {
        trailingW = QFontMetricsF(maskedFont()).horizontalAdvance(trailingText);
        painter.setFont(maskedFont());
        painter.setPen(palette.tertiary);
        painter.drawText(
            QRectF(main.right() - trailingW - 1, main.top(), trailingW + 1, main.height()),
            Qt::AlignRight | Qt::AlignVCenter, trailingText);
    } else if (!trailingText.isEmpty()) {
        trailingW = CopiedLabel::width(trailingText, CopiedLabel::secretSize);
        CopiedLabel::paint(painter, main, trailingText, CopiedLabel::secretSize, palette);
    }

    const qreal textLeft = main.left() + IssuerAvatar::rowSize + labelSpacing;
    // With main.right() at 300 and a trailing text 60 wide, the text column ends at 230; without
    // one it runs to 300.
    const qreal textRight = trailingW > 0 ? main.right() - trailingW - labelSpacing : main.right();
    const qreal top = main.center().y() - RowText::columnHeight() / 2;
    QRectF titleLine(textLeft, top, textRight - textLeft, RowText::titleHeight());
    if (inputs_.secret.favorite) {
        const qreal star = RowText::drawStar(painter, titleLine, palette.orange);
        // setLeft() keeps the right edge, so the star narrows the line and does not shift it.
        titleLine.setLeft(titleLine.left() + star + titleSpacing);
    }
    // The badge keeps its width; the name gives way to it.
    const QString badge = qtText(texts_.policyShortLabel(inputs_.secret.aiPolicy));
    const QFontMetricsF badgeMetrics(badgeFont());
    // This local hides the constant of the same name, which is the badge's font size.
    const QSizeF badgeSize(badgeMetrics.horizontalAdvance(badge) + 2 * badgeHorizontalPadding,
                           badgeMetrics.height() + 2 * badgeVerticalPadding);
    QRectF nameRect = titleLine;
    // On a line of 150 with a badge of 40 the name gets at most 105. If no room is left, the width
    // is 0 and drawElided() draws nothing and returns 0.
    nameRect.setWidth(std::max<qreal>(0, titleLine.width() - titleSpacing - badgeSize.width()));
    const qreal nameWidth =
        RowText::drawElided(painter, nameRect, QString::fromStdString(inputs_.secret.name),
                            RowText::titleFont(), palette.primary);
    // Starts from the width actually drawn, so the badge sits right after a short name and not at
    // the end of the line.
    const QRectF badgeRect(nameRect.left() + nameWidth + titleSpacing,
                           titleLine.center().y() - badgeSize.height() / 2, badgeSize.width(),
                           badgeSize.height());
    const BadgeColors colors = badgeColors(inputs_.secret.aiPolicy, palette);
    SurfaceShape::capsule().fill(painter, badgeRect, colors.fill);
    painter.setFont(badgeFont());
    painter.setPen(colors.text);
    painter.drawText(badgeRect, Qt::AlignCenter, badge);

    // Begins under the star, not under the name, and reserves no room for the badge.
    const QRectF subtitle(textLeft, titleLine.bottom() + RowText::lineSpacing, textRight - textLeft,
                          RowText::subtitleHeight());
    RowText::drawElided(painter, subtitle, subtitleText(), RowText::subtitleFont(),
                        palette.secondary);
}

void SecretRowView::activateMain() {
    callIfSet(actions_.onCopyPrimary);
}

void SecretRowView::fillContextMenu(QMenu& menu) const {
    std::optional<TotpCode> code;
    const auto& codes = ticker_.secretTotpCodes();
    // The code is looked up as the menu is filled; a secret without one leaves `code` empty, and
    // the menu then has no entry to copy it.
    if (const auto it = codes.find(inputs_.secret.id); it != codes.end()) {
        code = it->second;
    }
    fillSecretRowMenu(menu, inputs_.secret, code, inputs_.isRevealed, texts_, actions_);
}

} // namespace tovrin
