#include "settings/SettingsPageHeaderView.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "settings/SettingsCardView.hpp"

namespace tovrin {

SettingsPageHeaderView::SettingsPageHeaderView(const QString& title, QWidget* parent)
    : SettingsLabel(title, DesignFont::system(18, QFont::Bold), Tone::primary, parent) {
    setObjectName(QStringLiteral("settingsPageHeader"));
    // In line with the faces of the cards below, and 16 above them.
    const int shadow = SettingsCardView::shadowMargin;
    setContentsMargins(shadow, shadow, shadow, 2 * shadow);
}

} // namespace tovrin
