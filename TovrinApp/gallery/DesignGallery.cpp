// Renders every design-system component, in the dark and the light scheme,
// to PNG files so a reviewer can see them without running the application.
// Usage: tovrin-design-gallery <output folder>   (QT_QPA_PLATFORM=offscreen)
#include "DesignSystem/CountdownRing.hpp"
#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/GlassSubtleSurface.hpp"
#include "DesignSystem/HeaderIconButton.hpp"
#include "DesignSystem/IssuerAvatar.hpp"
#include "DesignSystem/Motion.hpp"
#include "DesignSystem/OtpInputSurface.hpp"
#include "DesignSystem/OtpPrimaryPillButton.hpp"
#include "DesignSystem/OtpSecondaryPillButton.hpp"
#include "DesignSystem/PanelBackdrop.hpp"
#include "DesignSystem/RowMiniIconButton.hpp"
#include "DesignSystem/SidebarVibrancyView.hpp"
#include "DesignSystem/SurfaceShape.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "DesignSystem/TactilePillButton.hpp"
#include "DesignSystem/TovrinBrandIcon.hpp"
#include "DesignSystem/TovrinEmblemView.hpp"
#include "gallery/GalleryImage.hpp"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

using namespace tovrin;

namespace {

// Copies the secondary colour in at construction, so `parent` must already carry its scheme's
// palette. A later palette change on the parent would not recolour the caption.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(DesignFont::system(10.5, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DesignPalette::of(*parent).secondary);
    label->setPalette(palette);
    return label;
}

// Sets no colour of its own, so the text follows the palette inherited from `parent`.
QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(DesignFont::system(13, QFont::DemiBold));
    return label;
}

// One tile of the subtle surface in a given state.
class SurfaceSwatch : public QWidget {
public:
    SurfaceSwatch(GlassSubtleSurface::State state, QWidget* parent)
        : QWidget(parent), state_(state) {
        // The tile has neither a layout nor a size hint, so the fixed size is what gives it room
        // in the row.
        setFixedSize(64, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        GlassSubtleSurface::paint(painter, SurfaceShape::roundedRect(9), QRectF(rect()),
                                  DesignPalette::of(*this), state_);
    }

private:
    GlassSubtleSurface::State state_;
};

// A footer-style capsule pill on the tactile style.
class SampleTactilePill : public TactilePillButton {
public:
    // Supplies just the text, the face's size and its drawing; the press behaviour on show comes
    // from TactilePillButton.
    SampleTactilePill(const QString& text, QWidget* parent) : TactilePillButton(parent) {
        setText(text);
    }

protected:
    QSizeF faceSize() const override { return {64, 22}; }
    void paintFace(QPainter& painter, const QRectF& face) override {
        const DesignPalette palette = DesignPalette::of(*this);
        // The fill is a translucent white or black, so the card behind shows through and the same
        // pill suits both schemes.
        SurfaceShape::capsule().fill(painter, face,
                                     palette.isDark ? DesignPalette::white(0.12)
                                                    : DesignPalette::black(0.06));
        painter.setFont(DesignFont::system(11, QFont::Medium));
        painter.setPen(palette.primary);
        painter.drawText(face, Qt::AlignCenter, text());
    }
};

// The tray glyph, large enough to judge.
class TrayGlyphView : public QWidget {
public:
    TrayGlyphView(bool darkTray, QWidget* parent) : QWidget(parent), darkTray_(darkTray) {
        // Three times the 20 x 18 area of the glyph, matching the painter's scale below.
        setFixedSize(60, 54);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The ground depends on `darkTray_` and not on the card's palette, so both variants can
        // stand next to each other on either sheet. It is filled before scaling because rect() is
        // in widget units; afterwards it would cover 180 x 162.
        painter.fillRect(rect(), darkTray_ ? QColor(20, 20, 22) : QColor(250, 250, 252));
        painter.scale(3, 3);
        TovrinBrandIcon::drawMenuBarGlyph(painter, DesignPalette::ofScheme(darkTray_).primary);
    }

private:
    bool darkTray_;
};

// Shows the icon asked for, whatever the card's own scheme. If one of the two files is missing,
// applicationIcon hands back the other, so two alike tiles point to a missing file; a null icon
// leaves the tile empty.
class ApplicationIconView : public QWidget {
public:
    ApplicationIconView(bool dark, QWidget* parent) : QWidget(parent), dark_(dark) {
        setFixedSize(64, 64);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TovrinBrandIcon::applicationIcon(dark_).paint(&painter, rect());
    }

private:
    bool dark_;
};

// Enlarges the drawn emblem through the painter and not through a bigger rectangle, because its
// insets, radii and pen widths are fixed lengths. A scale of 3 gives a 66 x 66 widget while the
// drawing still works in 22 x 22 units.
class FallbackEmblemView : public QWidget {
public:
    FallbackEmblemView(qreal scale, QWidget* parent) : QWidget(parent), scale_(scale) {
        setFixedSize(int(22 * scale), int(22 * scale));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.scale(scale_, scale_);
        TovrinEmblemView::drawFallbackEmblem(painter, QRectF(0, 0, 22, 22),
                                             DesignPalette::isDarkPalette(palette()));
    }

private:
    qreal scale_;
};

// Starts a grid line with its title in column 0 and returns the empty layout placed in column 1.
// The caller fills it and ends with a stretch, which takes the spare width so that the tiles stay
// packed to the left.
QHBoxLayout* row(QGridLayout* grid, int line, const QString& title, QWidget* parent) {
    grid->addWidget(caption(title, parent), line, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout;
    layout->setSpacing(10);
    // The grid takes ownership of the layout here, so widgets added to it later become children of
    // the grid's widget.
    grid->addLayout(layout, line, 1);
    return layout;
}

// Puts a button into a given state without a pointer. The setters come first, since
// finishTransitions can end only what they have already started; in the other order a button could
// be drawn halfway. Returning the same pointer lets the call wrap a `new` expression.
template <typename Button> Button* settled(Button* button, bool hovered, bool pressed) {
    button->setHovered(hovered);
    button->setDown(pressed);
    button->finishTransitions();
    return button;
}

// A widget and the caption under it.
QWidget* labelled(QWidget* widget, const QString& text, QWidget* parent) {
    // The box is made with its parent so that it has the scheme's palette before caption() below
    // reads a colour from it.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // Moves the widget into the box, which then owns it. Callers may therefore pass a widget
    // without a parent or one first made as a child of the card.
    widget->setParent(box);
    layout->addWidget(widget, 0, Qt::AlignHCenter);
    auto* label = caption(text, box);
    // Replaces the 10.5 point medium font that caption() sets for row titles; the colour stays.
    label->setFont(DesignFont::system(9));
    layout->addWidget(label, 0, Qt::AlignHCenter);
    return box;
}

// Fills the card from top to bottom, one grid line per component. The card's palette and margins
// must be set before the call: heading, captions and grid margins are worked out from them here
// and are not updated later.
void buildComponents(PanelBackdrop* card) {
    auto* grid = new QGridLayout(card);
    // Adds the padding to the card's own margins, which keeps the content off the strip around the
    // card. With main's 24, 6, 24, 30 the sums are 46, 24, 46, 52 for left, top, right and bottom.
    grid->setContentsMargins(card->cardMargins() + QMargins(22, 18, 22, 22));
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(14);
    int line = 0;
    // Spans both columns. Each use of `line++` hands out the current line and moves on, so a new
    // row can be put between others without renumbering.
    grid->addWidget(heading(DesignPalette::isDarkPalette(card->palette()) ? "Design system · dark"
                                                                          : "Design system · light",
                            card),
                    line++, 0, 1, 2);

    QHBoxLayout* surfaces = row(grid, line++, "Subtle surface", card);
    // The flags stand in the order hovered, emphasized, selected. Emphasized and selected are each
    // shown with and without hover, but not together.
    const std::pair<GlassSubtleSurface::State, const char*> states[] = {
        {{false, false, false}, "plain"},     {{true, false, false}, "hovered"},
        {{false, true, false}, "emphasized"}, {{true, true, false}, "emph. hovered"},
        {{false, false, true}, "selected"},   {{true, false, true}, "sel. hovered"},
    };
    for (const auto& [state, name] : states) {
        surfaces->addWidget(labelled(new SurfaceSwatch(state, card), name, card));
    }
    surfaces->addStretch();

    QHBoxLayout* inputs = row(grid, line++, "Input surface", card);
    // The empty string is the case that shows the placeholder.
    for (const char* text : {"JBSWY3DPEHPK3PXP", ""}) {
        auto* edit = new QLineEdit(QString::fromLatin1(text));
        edit->setFrame(false);
        edit->setPlaceholderText("Secret (Base32)");
        edit->setFont(DesignFont::system(12));
        // The field must not paint a ground of its own, or it would hide the surface drawn behind
        // it; the transparent Base colour below serves the same end.
        edit->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        edit->setPalette(palette);
        auto* surface = new OtpInputSurface(edit, card);
        surface->setFixedWidth(200);
        inputs->addWidget(surface, 0, Qt::AlignTop);
    }
    auto* sidebar = new SidebarVibrancyView(card);
    sidebar->setFixedSize(120, 36);
    inputs->addWidget(labelled(sidebar, "settings sidebar", card));
    inputs->addStretch();

    QHBoxLayout* header = row(grid, line++, "Header icon button", card);
    header->addWidget(labelled(
        settled(new HeaderIconButton("arrow.clockwise", "Sync Mail"), false, false), "rest", card));
    header->addWidget(labelled(settled(new HeaderIconButton("gearshape", "Settings"), true, false),
                               "hovered 1.04", card));
    header->addWidget(labelled(settled(new HeaderIconButton("gearshape", "Settings"), true, true),
                               "pressed 0.94", card));
    auto* emphasized = new HeaderIconButton("arrow.clockwise", "Sync Mail");
    // Set before settled() runs, so that a transition it starts is finished as well. The other
    // buttons with extra state below follow the same order.
    emphasized->setEmphasized(true);
    header->addWidget(labelled(settled(emphasized, false, false), "emphasized", card));
    auto* plus = new HeaderIconButton("plus", "Add");
    header->addWidget(labelled(settled(plus, false, false), "plus", card));
    header->addStretch();

    QHBoxLayout* mini = row(grid, line++, "Row mini button", card);
    auto* idle = new RowMiniIconButton("terminal", "Copy AI Command");
    mini->addWidget(labelled(settled(idle, false, false), "idle 0.55", card));
    auto* rowHovered = new RowMiniIconButton("terminal", "Copy AI Command");
    // Hovering the row and hovering the button are separate inputs: here the row is hovered while
    // settled() leaves the button itself unhovered.
    rowHovered->setRowHovered(true);
    mini->addWidget(labelled(settled(rowHovered, false, false), "row hovered", card));
    mini->addWidget(labelled(settled(new RowMiniIconButton("person", "Copy Username"), true, false),
                             "hovered", card));
    auto* highlighted = new RowMiniIconButton("checkmark", "Copy AI Command");
    highlighted->setHighlighted(true);
    mini->addWidget(labelled(settled(highlighted, false, false), "highlighted", card));
    auto* link = new RowMiniIconButton("arrow.up.right.square", "Open Link");
    link->setRowHovered(true);
    mini->addWidget(labelled(settled(link, false, false), "open link", card));
    mini->addStretch();

    QHBoxLayout* primary = row(grid, line++, "Primary pill", card);
    primary->addWidget(
        labelled(settled(new OtpPrimaryPillButton("Save"), false, false), "rest", card));
    primary->addWidget(
        labelled(settled(new OtpPrimaryPillButton("Save"), true, false), "hovered", card));
    primary->addWidget(
        labelled(settled(new OtpPrimaryPillButton("Save"), true, true), "pressed 0.97", card));
    auto* unlock = new OtpPrimaryPillButton("解锁 Unlock", {17, 34, 24, false});
    unlock->setSymbol("lock.open.fill");
    primary->addWidget(labelled(settled(unlock, false, false), "unlock", card));
    primary->addStretch();

    QHBoxLayout* secondary = row(grid, line++, "Secondary pill", card);
    secondary->addWidget(
        labelled(settled(new OtpSecondaryPillButton("Cancel"), false, false), "rest", card));
    secondary->addWidget(
        labelled(settled(new OtpSecondaryPillButton("Cancel"), true, false), "hovered", card));
    auto* scan = new OtpSecondaryPillButton("扫码添加 2FA");
    scan->setEmphasized(true);
    scan->setSymbol("qrcode.viewfinder");
    secondary->addWidget(labelled(settled(scan, false, false), "emphasized", card));
    auto* clipboard = new OtpSecondaryPillButton("Clipboard");
    clipboard->setSymbol("doc.on.clipboard");
    // Down without hover, unlike the pressed primary pill above, which has both set.
    secondary->addWidget(labelled(settled(clipboard, false, true), "pressed", card));
    secondary->addWidget(
        labelled(settled(new SampleTactilePill("Quit", card), false, false), "tactile", card));
    secondary->addWidget(
        labelled(settled(new SampleTactilePill("Quit", card), false, true), "tactile 0.96", card));
    secondary->addStretch();

    QHBoxLayout* rings = row(grid, line++, "Countdown ring", card);
    // Runs from a full 30 second period down to its end; 21 of 30, for example, leaves 70 % of the
    // period. Neighbours such as 11 and 10 or 6 and 5 make a change of look between them visible.
    for (const int seconds : {30, 21, 11, 10, 6, 5, 1, 0}) {
        auto* ring = new CountdownRing;
        ring->setCountdown(seconds, 30);
        ring->finishTransitions();
        rings->addWidget(labelled(ring, QString::number(seconds) + " s", card));
    }
    rings->addStretch();

    QHBoxLayout* avatars = row(grid, line++, "Issuer avatar", card);
    // Covers capitals, lower case, leading spaces, Chinese, a character outside the basic plane
    // (two UTF-16 units), a non-ASCII Latin letter and an empty title.
    for (const char* title : {"GitHub", "google", "  apple", "中国银行", "🙂 Smile", "Ærø", ""}) {
        // The avatar gets the title as it stands, while the caption is trimmed: "  apple" goes in
        // with its spaces and is labelled "apple". Decoding must be UTF-8, since Latin-1 would
        // turn each byte of the Chinese title into a character of its own. An empty title is found
        // by its first byte being the terminator.
        avatars->addWidget(labelled(new IssuerAvatar(QString::fromUtf8(title), 30),
                                    QString::fromUtf8(*title ? title : "(empty)").trimmed(), card));
    }
    auto* kv = new IssuerAvatar("API key", 30);
    kv->setSymbol("key.fill");
    avatars->addWidget(labelled(kv, "kv", card));
    auto* login = new IssuerAvatar("Mail login", 30);
    login->setSymbol("person.badge.key.fill");
    login->setTintOverride(DesignPalette::rgb(0.44, 0.36, 0.94));
    avatars->addWidget(labelled(login, "login", card));
    avatars->addWidget(labelled(new IssuerAvatar("Large", 40), "size 40", card));
    avatars->addStretch();

    QHBoxLayout* brand = row(grid, line++, "Brand", card);
    // Both tray variants and both application icons appear on either sheet, as their scheme is an
    // argument. The emblem views further down follow the card's palette instead.
    brand->addWidget(labelled(new TrayGlyphView(true, card), "tray, dark ×3", card));
    brand->addWidget(labelled(new TrayGlyphView(false, card), "tray, light ×3", card));
    brand->addWidget(labelled(new ApplicationIconView(false, card), "AppIcon", card));
    brand->addWidget(labelled(new ApplicationIconView(true, card), "AppIconDark", card));
    // Puts the emblem and the name together at a spacing of 7 in a widget of their own, so that
    // labelled() can treat the pair as one tile.
    auto* title = new QWidget(card);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(7);
    titleLayout->addWidget(new TovrinEmblemView(title));
    auto* name = new QLabel("Tovrin", title);
    name->setFont(DesignFont::system(13.5, QFont::DemiBold));
    titleLayout->addWidget(name);
    brand->addWidget(labelled(title, "header title", card));
    brand->addWidget(labelled(new FallbackEmblemView(1, card), "drawn emblem", card));
    brand->addWidget(labelled(new FallbackEmblemView(3, card), "drawn ×3", card));
    brand->addStretch();
}

// Every symbol of the table with its name, to check the mapping at a glance.
class SymbolSheet : public QWidget {
public:
    explicit SymbolSheet(QWidget* parent) : QWidget(parent) {
        // Rounds up so that a partly filled last row still gets its height: 7 entries in 3 columns
        // give (7 + 2) / 3 = 3 rows.
        const int rows = int((SymbolTable::entries().size() + columns - 1) / columns);
        setFixedSize(columns * cellWidth, rows * cellHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const DesignPalette palette = DesignPalette::of(*this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        int index = 0;
        for (const SymbolTable::Entry& entry : SymbolTable::entries()) {
            // Cells fill row by row: index 4 lands in column 1 of row 1, with its corner at (230,
            // 34).
            const QRectF cell((index % columns) * cellWidth, (index / columns) * cellHeight,
                              cellWidth, cellHeight);
            const QString name = QString::fromLatin1(entry.symbolName);
            SymbolTable::paint(painter, QRectF(cell.left(), cell.top(), 30, cellHeight), name, 14,
                               palette.primary);
            painter.setFont(DesignFont::system(10.5));
            painter.setPen(palette.primary);
            // Name and ligature share the cell through shifted rectangles, each centred
            // vertically. The name's spans 0 to 25 with its middle at 12.5, the ligature's 12 to
            // 34 with its middle at 23. Both start at 32, just right of the 30 wide symbol area.
            painter.drawText(cell.adjusted(32, 0, 0, -9), Qt::AlignLeft | Qt::AlignVCenter, name);
            painter.setPen(palette.secondary);
            painter.setFont(DesignFont::system(9));
            painter.drawText(cell.adjusted(32, 12, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromLatin1(entry.ligature));
            ++index;
        }
    }

private:
    static constexpr int columns = 3;
    static constexpr int cellWidth = 230;
    static constexpr int cellHeight = 34;
};

} // namespace

// Writes two images per scheme, four in all. The exit code is 0 when all were written, 1 when at
// least one failed and 2 when the arguments were wrong.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Done before any widget exists, along with reduced motion, so that the images do not depend
    // on when they are taken.
    gallery::stopCursorBlink();
    Motion::setReduced(true);
    const auto out = gallery::outputFolder(argc, argv);
    if (!out) {
        return 2;
    }
    bool ok = true;
    for (const bool dark : {true, false}) {
        const QString scheme = dark ? "dark" : "light";
        PanelBackdrop card;
        // The palette has to come before buildComponents, which copies colours out of it into the
        // captions.
        card.setPalette(gallery::schemePalette(dark));
        card.setCardMargins(QMargins(24, 6, 24, 30));
        buildComponents(&card);
        // The card is never shown, so nothing else would give it the size its layout asks for
        // before it is rendered.
        card.adjustSize();
        // save() stands to the left of `&&` so that it runs even after an earlier failure; with
        // `ok` first, one failed file would skip the rest.
        ok = gallery::save(gallery::render(card),
                           out->filePath("design-system-" + scheme + ".png")) &&
             ok;

        PanelBackdrop sheet;
        sheet.setPalette(gallery::schemePalette(dark));
        sheet.setCardMargins(QMargins(24, 6, 24, 30));
        auto* layout = new QVBoxLayout(&sheet);
        // As on the component card, the padding comes on top of the card's margins: 44, 22, 44 and
        // 46 in total.
        layout->setContentsMargins(sheet.cardMargins() + QMargins(20, 16, 20, 16));
        layout->addWidget(heading("Symbols · " + scheme, &sheet));
        // The sheet's fixed size, worked out from the number of symbols, is what adjustSize below
        // builds on, so the image grows with the table.
        layout->addWidget(new SymbolSheet(&sheet));
        sheet.adjustSize();
        ok = gallery::save(gallery::render(sheet),
                           out->filePath("design-symbols-" + scheme + ".png")) &&
             ok;
    }
    return ok ? 0 : 1;
}
