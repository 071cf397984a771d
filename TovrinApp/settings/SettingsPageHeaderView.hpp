#pragma once

#include "settings/SettingsLabel.hpp"

namespace tovrin {

// The title at the top of a settings page.
class SettingsPageHeaderView : public SettingsLabel {
    Q_OBJECT

public:
    explicit SettingsPageHeaderView(const QString& title, QWidget* parent = nullptr);
};

} // namespace tovrin
