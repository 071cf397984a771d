#include "settings/CompactLabeledField.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "settings/SettingsLabel.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tovrin {

CompactLabeledField::CompactLabeledField(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    label_ = new SettingsLabel(label, DesignFont::system(11, QFont::Medium),
                               SettingsLabel::Tone::secondary, this);
    column->addWidget(label_);
    content_->setParent(this);
    column->addWidget(content_);
}

void CompactLabeledField::setLabel(const QString& label) {
    label_->setTextIfChanged(label);
}

QString CompactLabeledField::label() const {
    return label_->text();
}

QHBoxLayout* CompactLabeledField::row() {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->setAlignment(Qt::AlignBottom);
    return row;
}

} // namespace tovrin
