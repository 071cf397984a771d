/*
 * Stacks a caption over a fixed-height input surface, 4 pixels apart and without outer margins.
 */
#include "panel/EditorFieldGroup.hpp"

#include "DesignSystem/OtpInputSurface.hpp"
#include "panel/EditorCaption.hpp"

#include <QVBoxLayout>

namespace tovrin {

EditorFieldGroup::EditorFieldGroup(QWidget* input, QWidget* parent)
    : QWidget(parent), caption_(new EditorCaption(this)),
      surface_(new OtpInputSurface(input, this)) {
    surface_->setFixedHeight(OtpInputSurface::defaultHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(caption_);
    layout->addWidget(surface_);
}

void EditorFieldGroup::setCaption(const QString& caption) {
    caption_->setText(caption);
    // The surface is named after the caption too, so assistive tools announce the same label that
    // is seen above it.
    surface_->setAccessibleName(caption);
}

} // namespace tovrin
