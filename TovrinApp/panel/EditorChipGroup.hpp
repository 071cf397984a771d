#pragma once

#include "DesignSystem/MotionAnimation.hpp"

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <vector>

namespace tovrin {

struct DesignPalette;

// A row of equally wide chips over the subtle surface, one of which (or none)
// is selected: the editors' option groups, the credential kind and the AI
// policy. A chip only reports the choice; the owner decides the selection.
class EditorChipGroup : public QWidget {
    Q_OBJECT
public:
    struct Colors {
        QColor text;
        QColor fill;
        QColor stroke; // drawn inside the chip, `Style::strokeWidth` wide
    };
    // Colours of chip `index` in its state.
    using ColorRule = std::function<Colors(int index, bool selected, const DesignPalette&)>;

    struct Style {
        qreal padding = 2.5;
        qreal spacing = 2;
        qreal surfaceRadius = 9;
        qreal chipRadius = 7;
        qreal chipHeight = 24;
        qreal fontSize = 10.5;
        qreal strokeWidth = 0;
        qreal symbolSize = 10.5;
        // A shadowed pill behind the selected chip that slides to a new
        // selection, instead of each chip's own fill.
        bool slidingPill = false;
        // The spring a change of selection moves with: the pill slides, the
        // old chip's colours give way to the new one's.
        qreal springResponse = 0.2;
        qreal springDamping = 0.84;
    };
    struct Chip {
        QString objectName;
        QString label;
        QString symbol; // none when empty
    };

    EditorChipGroup(const QString& objectName, Style style, ColorRule colors,
                    QWidget* parent = nullptr);

    void setChips(const std::vector<Chip>& chips);
    // -1 selects none.
    void setSelectedIndex(int index);
    int selectedIndex() const { return selected_; }
    int count() const { return int(chips_.size()); }
    QAbstractButton* chip(int index) const;
    QString label(int index) const;
    QRectF pillRect() const { return pill_; }
    // How selected chip `index` is drawn: 1 for the selection, 0 for the
    // others, in between while the selection moves.
    qreal selectionShare(int index) const;
    void finishTransitions();
    QSize sizeHint() const override;

    // The colours of the common chips: secondary text on nothing, or primary
    // text on white at 0.16 (dark) / 0.9 (light) when selected.
    static Colors plainColors(bool selected, const DesignPalette& palette);

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ChipButton;
    QRectF chipRect(int index) const;
    Colors colorsOf(int index) const;

    Style style_;
    ColorRule colors_;
    std::vector<ChipButton*> chips_;
    int selected_ = -1;
    int previous_ = -1;
    qreal progress_ = 1;
    QRectF pillFrom_;
    QRectF pill_;
    MotionAnimation selection_;
};

} // namespace tovrin
