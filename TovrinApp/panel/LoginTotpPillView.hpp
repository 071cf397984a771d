#pragma once

#include "DesignSystem/TactilePillButton.hpp"
#include "core/model/TotpCode.hpp"

#include <optional>
#include <string>

namespace tovrin {

class TotpTicker;

// A login's current TOTP code as a small pill that copies it. It follows
// every tick of the ticker by itself and hides while there is no code.
class LoginTotpPillView : public TactilePillButton {
    Q_OBJECT
public:
    static constexpr qreal height = 24;

    LoginTotpPillView(const TotpTicker& ticker, QWidget* parent = nullptr);

    void setSecretId(const std::string& secretId);
    const std::optional<TotpCode>& code() const { return code_; }
    // Whether the pill would show now (the row also hides it while a
    // confirmation needs the room).
    bool hasCode() const { return code_.has_value(); }

signals:
    void copyRequested(const std::string& code);

protected:
    void paintFace(QPainter& painter, const QRectF& face) override;
    QSizeF faceSize() const override;
    bool hitButton(const QPoint& pos) const override;

private:
    void refresh();

    const TotpTicker& ticker_;
    std::string secretId_;
    std::optional<TotpCode> code_;
};

} // namespace tovrin
