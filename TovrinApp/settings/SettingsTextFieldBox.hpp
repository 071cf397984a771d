#pragma once

#include "settings/SettingsFieldFrame.hpp"

namespace tovrin {

// A one-line text field of the settings pages.
class SettingsTextFieldBox : public SettingsFieldFrame {
    Q_OBJECT

public:
    explicit SettingsTextFieldBox(const QString& placeholder, QWidget* parent = nullptr);
};

} // namespace tovrin
