#include "settings/SettingsPageHeaderView.hpp"

#include "DesignSystem/DesignFont.hpp"

namespace tovrin {

SettingsPageHeaderView::SettingsPageHeaderView(const QString& title, QWidget* parent)
    : SettingsLabel(title, DesignFont::system(18, QFont::Bold), Tone::primary, parent) {
    setObjectName(QStringLiteral("settingsPageHeader"));
}

} // namespace tovrin
