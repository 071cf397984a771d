/*
 * Shows a static message: an emblem above four centred labels, held in the middle of the view by a
 * layout. The texts come in through set() and the labels are empty until then. Label colours are
 * stored in each label's palette, so applyColors() must run again whenever the view's palette
 * changes; the emblem looks its colours up at each paint and needs no such step.
 */
#include "panel/PanelVaultUnreadableView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "panel/PanelText.hpp"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tovrin {

namespace {

constexpr int emblemSize = 54;

// The lock view's emblem, in red with a warning sign.
class WarningEmblem : public QWidget {
public:
    explicit WarningEmblem(QWidget* parent) : QWidget(parent) {
        setFixedSize(emblemSize, emblemSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const DesignPalette palette = DesignPalette::of(*this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignPalette::withOpacity(palette.red, 0.14));
        painter.drawEllipse(rect());
        SymbolTable::paint(painter, QRectF(rect()), u"exclamationmark.triangle", 26, palette.red);
    }
};

QLabel* centredLabel(const char* name, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The reason and the path are for reading out or copying into a report.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With the default automatic format, a reason or path that looks like markup would be rendered
    // as rich text instead of shown as it is.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setTextColor(QLabel* label, const QColor& color) {
    // Starts from the label's own palette, so the other colour roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

PanelVaultUnreadableView::PanelVaultUnreadableView(QWidget* parent)
    : QWidget(parent), emblem_(new WarningEmblem(this)),
      title_(centredLabel("vaultUnreadableTitle", DesignFont::system(14.5, QFont::DemiBold), this)),
      reason_(centredLabel("vaultUnreadableReason", DesignFont::system(11.5), this)),
      path_(centredLabel("vaultUnreadablePath", DesignFont::monospaced(10.5), this)),
      note_(centredLabel("vaultUnreadableNote", DesignFont::system(11.5, QFont::Medium), this)) {
    setObjectName("vaultUnreadableView");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(8);
    // This stretch and the equal one at the end share the spare height, which centres the column.
    column->addStretch(1);
    column->addWidget(emblem_, 0, Qt::AlignHCenter);
    // Comes on top of the column's normal spacing, setting the emblem further apart than the
    // labels are from each other.
    column->addSpacing(6);
    column->addWidget(title_);
    column->addWidget(reason_);
    column->addWidget(path_);
    column->addWidget(note_);
    column->addStretch(1);
    applyColors();
}

void PanelVaultUnreadableView::set(const L10n& texts, const QString& reason, const QString& path) {
    title_->setText(qtText(texts.vaultUnreadable()));
    reason_->setText(reason);
    // Nothing is put between the two parts, so any colon or space has to be part of the localized
    // text.
    path_->setText(qtText(texts.vaultFile()) + path);
    note_->setText(qtText(texts.vaultLeftUntouched()));
    setAccessibleName(title_->text());
}

void PanelVaultUnreadableView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // applyColors() sets palettes on the labels only, so it does not bring this view back here in
    // a loop.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void PanelVaultUnreadableView::applyColors() {
    const DesignPalette palette = DesignPalette::of(*this);
    setTextColor(title_, palette.primary);
    setTextColor(reason_, palette.secondary);
    setTextColor(path_, palette.secondary);
    setTextColor(note_, palette.primary);
}

} // namespace tovrin
