#include "settings/SettingsGuideTextBox.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tovrin {

SettingsGuideTextBox::SettingsGuideTextBox(QWidget* parent)
    : QWidget(parent), editor_(new QPlainTextEdit(this)) {
    setFixedHeight(116);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    editor_->setObjectName(QStringLiteral("guideText"));
    editor_->setReadOnly(true);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A slim overlay-like indicator instead of the platform's arrowed bar.
    editor_->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 9px; background: transparent; margin: 6px 3px 6px 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 0.5);"
        " border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor_->setFont(DesignFont::monospaced(11));
    editor_->document()->setDocumentMargin(9);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    layout->addWidget(editor_);
    applyColors();
}

void SettingsGuideTextBox::setText(const QString& text) {
    if (text == editor_->toPlainText()) {
        return;
    }
    editor_->setPlainText(text);
    QTextCursor cursor(editor_->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(spacing);
    editor_->moveCursor(QTextCursor::Start);
}

QString SettingsGuideTextBox::text() const {
    return editor_->toPlainText();
}

void SettingsGuideTextBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const SurfaceShape shape = SurfaceShape::roundedRect(9);
    shape.fill(painter, rect(),
               palette.isDark ? DesignPalette::white(0.055) : DesignPalette::black(0.032));
    shape.strokeInside(painter, rect(),
                       DesignPalette::withOpacity(palette.primary, palette.byScheme(0.12, 0.08)),
                       0.65);
}

void SettingsGuideTextBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void SettingsGuideTextBox::applyColors() {
    QPalette colors = editor_->palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text,
                    DesignPalette::withOpacity(DesignPalette::of(*this).primary, 0.88));
    editor_->setPalette(colors);
    update();
}

} // namespace tovrin
