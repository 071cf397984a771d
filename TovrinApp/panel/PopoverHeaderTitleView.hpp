#pragma once

#include "core/text/L10n.hpp"

#include <QString>
#include <QWidget>
#include <optional>

namespace tovrin {

class PanelHoverHeaderState;
class TovrinEmblemView;

// The left end of the header: the brand (emblem and "Tovrin"), or, while the
// pointer rests on one of the panel's controls, the name of what it does.
// The two replace each other at once, without animation.
class PopoverHeaderTitleView : public QWidget {
    Q_OBJECT
public:
    PopoverHeaderTitleView(const PanelHoverHeaderState& hoverState, QWidget* parent = nullptr);

    void setL10n(const L10n& texts);
    // The label of a hovered control id (compared exactly), or none for the brand.
    static std::optional<std::string> labelFor(const std::optional<QString>& controlId,
                                               const L10n& texts);
    // The text shown now: the label, or "Tovrin".
    QString shownText() const;
    bool showsBrand() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    const PanelHoverHeaderState& hoverState_;
    L10n texts_;
    std::optional<std::string> label_;
    TovrinEmblemView* emblem_;
};

} // namespace tovrin
