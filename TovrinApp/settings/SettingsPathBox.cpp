/*
 * Shows a path in a label that holds only as much of it as fits. The full path is kept in path_,
 * and updateText() cuts it again from there whenever the path or the width changes, so widening
 * the box brings characters back. The frame is painted here, beneath the label, and the label's
 * colour is renewed on palette changes.
 */
#include "settings/SettingsPathBox.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SurfaceShape.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tovrin {

SettingsPathBox::SettingsPathBox(QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    label_->setObjectName(QStringLiteral("pathText"));
    label_->setFont(DesignFont::monospaced(11));
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A path is shown literally, even if it contains characters that look like markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The label must not ask for the width of its text, or a long path would widen the box instead
    // of being cut.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label_);
    // A null event stands for the first colouring; changeEvent() skips the base class for it.
    changeEvent(nullptr);
}

void SettingsPathBox::setPath(const QString& path) {
    if (path == path_) {
        return;
    }
    path_ = path;
    setToolTip(path);
    setAccessibleName(path);
    updateText();
}

QString SettingsPathBox::shownText() const {
    return label_->text();
}

void SettingsPathBox::updateText() {
    const QString shown =
        label_->fontMetrics().elidedText(path_, Qt::ElideMiddle, qMax(0, label_->width()));
    // Setting a QLabel's text drops the user's selection, so an unchanged cut is left alone.
    if (shown != label_->text()) {
        label_->setText(shown);
    }
}

void SettingsPathBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DesignPalette palette = DesignPalette::of(*this);
    const SurfaceShape shape = SurfaceShape::roundedRect(8);
    const bool dark = palette.isDark;
    shape.fill(painter, rect(), DesignPalette::withOpacity(palette.primary, dark ? 0.055 : 0.035));
    shape.strokeInside(painter, rect(),
                       DesignPalette::withOpacity(palette.primary, dark ? 0.11 : 0.07), 0.6);
}

void SettingsPathBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateText();
}

void SettingsPathBox::changeEvent(QEvent* event) {
    if (event) {
        QWidget::changeEvent(event);
    }
    if (!event || event->type() == QEvent::PaletteChange) {
        // Only the label's palette is changed, not this widget's, so the handler does not trigger
        // itself.
        QPalette colors = label_->palette();
        colors.setColor(QPalette::WindowText, DesignPalette::of(*this).secondary);
        label_->setPalette(colors);
        update();
    }
}

} // namespace tovrin
