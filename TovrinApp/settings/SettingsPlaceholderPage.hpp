#pragma once

#include "settings/SettingsPage.hpp"
#include "settings/SettingsSection.hpp"

namespace tovrin {

class SettingsPageHeaderView;
class SettingsLabel;

// Holds the place of a section whose page is not in this build yet: its
// title and a line saying so.
class SettingsPlaceholderPage : public SettingsPage {
    Q_OBJECT

public:
    SettingsPlaceholderPage(SettingsView& view, SettingsSection section, QWidget* parent = nullptr);

    void refresh() override;

private:
    SettingsSection section_;
    SettingsPageHeaderView* header_;
    SettingsLabel* note_;
};

} // namespace tovrin
