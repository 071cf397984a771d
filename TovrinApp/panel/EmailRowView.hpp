#pragma once

#include "core/base/Date.hpp"
#include "core/model/EmailOtpRecord.hpp"
#include "panel/PanelRowBase.hpp"
#include "state/CopyTarget.hpp"

#include <QUrl>
#include <optional>

namespace tovrin {

class IssuerAvatar;
class MiniSpinner;
class RowMiniIconButton;

// One row of the mail tab: the sender's avatar and label, the mail's age, a
// "Clearing" badge once used, the summary, and on the right the code, an
// "Open Link" pill, "Copied" or a spinner while the AI re-extracts. A click
// copies the code, or opens the link when there is no code.
class EmailRowView : public PanelRowBase {
    Q_OBJECT
public:
    struct Inputs {
        EmailOtpRecord email;
        bool isSelected = false;
        bool isExtracting = false;
        // Which of the row's controls shows its copied state, if any.
        std::optional<CopyTargetKind> copied = std::nullopt;
        bool isAiConfigured = false;
        Date now; // the moment the age is measured at
    };
    enum class Trailing { nothing, spinner, copied, codePill, linkPill };

    explicit EmailRowView(QWidget* parent = nullptr);

    void bind(Inputs inputs, const L10n& texts, EmailRowActions actions);
    static int heightFor() { return baseHeight(); }
    // "Now" up to 59 s (and for a time in the future), then minutes, then
    // hours, and from a day on the date as "MM-dd HH:mm" in local time.
    static std::string relativeTimeText(Date receivedAt, Date now, const L10n& texts);
    // A link is offered only as an http or https URL with a host.
    static std::optional<QUrl> linkUrl(const std::optional<std::string>& link);

    const Inputs& inputs() const { return inputs_; }
    Trailing trailing() const;
    const std::optional<QUrl>& link() const { return linkUrl_; }
    RowMiniIconButton* linkButton() const { return linkButton_; }
    QString ageText() const { return age_; }

    void fillContextMenu(QMenu& menu) const override;
    void activateMain() override;

protected:
    QRectF mainArea() const override;
    void paintMain(QPainter& painter, const DesignPalette& palette) override;
    void resizeEvent(QResizeEvent* event) override;
    void hoverChanged() override;

private:
    qreal trailingWidth() const;
    void relayoutChildren();

    Inputs inputs_;
    L10n texts_;
    EmailRowActions actions_;
    std::optional<std::string> code_;
    std::optional<std::string> linkText_;
    std::optional<QUrl> linkUrl_;
    QString age_;
    IssuerAvatar* avatar_;
    MiniSpinner* spinner_;
    RowMiniIconButton* linkButton_;
};

} // namespace tovrin
