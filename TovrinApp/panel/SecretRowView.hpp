#pragma once

#include "core/model/SecretItem.hpp"
#include "panel/PanelRowBase.hpp"
#include "state/CopyTarget.hpp"

#include <optional>

namespace tovrin {

class IssuerAvatar;
class LoginTotpPillView;
class RevealedPlaintextStripView;
class RowMiniIconButton;
class TotpTicker;

// One row of the credentials tab: avatar, pin star, name, the AI-access badge,
// the subtitle and, on the right, the masked value of a key-value secret or a
// short confirmation. A login adds its TOTP pill and a username button; every
// row has the AI-command button. A click copies the password or the value.
class SecretRowView : public PanelRowBase {
    Q_OBJECT
public:
    struct Inputs {
        SecretItem secret;
        bool isSelected = false;
        // Which of the row's controls shows its copied state, if any.
        std::optional<CopyTargetKind> copied = std::nullopt;
        bool isRevealed = false;
        // How far the value's strip has come in; none follows the flag.
        std::optional<qreal> valueShown = std::nullopt;
    };
    enum class Trailing { nothing, maskedValue, primaryCopied, userCopied, totpCopied };

    SecretRowView(const TotpTicker& ticker, QWidget* parent = nullptr);

    void bind(Inputs inputs, const L10n& texts, SecretRowActions actions);
    static int heightFor(const SecretItem& secret, qreal valueShown, int width);

    const Inputs& inputs() const { return inputs_; }
    Trailing trailing() const;
    QString subtitleText() const;
    LoginTotpPillView* totpPill() const { return totpPill_; }
    RowMiniIconButton* usernameButton() const { return username_; }
    RowMiniIconButton* terminalButton() const { return terminal_; }

    void fillContextMenu(QMenu& menu) const override;
    void activateMain() override;

protected:
    QRectF mainArea() const override;
    void paintMain(QPainter& painter, const DesignPalette& palette) override;
    void resizeEvent(QResizeEvent* event) override;
    void hoverChanged() override;

private:
    bool anyCopied() const;
    void relayoutChildren();
    qreal controlsWidth() const;

    const TotpTicker& ticker_;
    Inputs inputs_;
    L10n texts_;
    SecretRowActions actions_;
    IssuerAvatar* avatar_;
    LoginTotpPillView* totpPill_;
    RowMiniIconButton* username_;
    RowMiniIconButton* terminal_;
};

} // namespace tovrin
