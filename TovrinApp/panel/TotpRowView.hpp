#pragma once

#include "core/model/TotpItem.hpp"
#include "panel/PanelRowBase.hpp"
#include "panel/TotpCodeTrailingView.hpp"
#include "state/CopyTarget.hpp"

#include <optional>

namespace tovrin {

class IssuerAvatar;
class RevealedPlaintextStripView;
class RowMiniIconButton;
class TotpTicker;

// One row of the 2FA tab: avatar, pin star, name and subtitle, the current
// code with its ring (or "Copied"), the AI-command button and, when
// revealed, the stored secret in a strip below. A click on the main area
// copies the code the ticker holds at that moment.
class TotpRowView : public PanelRowBase {
    Q_OBJECT
public:
    struct Inputs {
        TotpItem item;
        bool isSelected = false;
        // Which of the row's controls shows its copied state, if any.
        std::optional<CopyTargetKind> copied = std::nullopt;
        bool isSecretRevealed = false;
        // How far the secret's strip has come in; none follows the flag.
        std::optional<qreal> secretShown = std::nullopt;
    };

    TotpRowView(const TotpTicker& ticker, QWidget* parent = nullptr);

    // Updates the row in place; only what changed is repainted.
    void bind(Inputs inputs, const L10n& texts, TotpRowActions actions);
    static int heightFor(const TotpItem& item, qreal secretShown, int width);

    const Inputs& inputs() const { return inputs_; }
    std::optional<TotpCode> currentCode() const;
    const TotpCodeTrailingView& trailing() const { return trailing_; }
    RowMiniIconButton* terminalButton() const { return terminal_; }
    IssuerAvatar* avatar() const { return avatar_; }

    void fillContextMenu(QMenu& menu) const override;
    void activateMain() override;

protected:
    QRectF mainArea() const override;
    void paintMain(QPainter& painter, const DesignPalette& palette) override;
    void resizeEvent(QResizeEvent* event) override;
    void hoverChanged() override;

private:
    void tickerChanged();
    QRectF trailingRect() const;
    void relayoutChildren();

    const TotpTicker& ticker_;
    Inputs inputs_;
    L10n texts_;
    TotpRowActions actions_;
    IssuerAvatar* avatar_;
    TotpCodeTrailingView trailing_;
    RowMiniIconButton* terminal_;
};

} // namespace tovrin
