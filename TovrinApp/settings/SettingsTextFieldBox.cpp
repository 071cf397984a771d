#include "settings/SettingsTextFieldBox.hpp"

#include <QHBoxLayout>
#include <QLineEdit>

namespace tovrin {

SettingsTextFieldBox::SettingsTextFieldBox(const QString& placeholder, QWidget* parent)
    : SettingsFieldFrame(placeholder, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 0, 9, 0);
    row->addWidget(lineEdit());
}

} // namespace tovrin
