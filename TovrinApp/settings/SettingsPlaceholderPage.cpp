/*
 * Fills a page with the section's title and a single note, both set by refresh() in the current
 * language.
 */
#include "settings/SettingsPlaceholderPage.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "settings/SettingsCardView.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsPageHeaderView.hpp"

#include <QVBoxLayout>

namespace tovrin {

SettingsPlaceholderPage::SettingsPlaceholderPage(SettingsView& view, SettingsSection section,
                                                 QWidget* parent)
    : SettingsPage(view, parent), section_(section) {
    // The raw value makes the name unique to its section, for example settingsPage_audit.
    setObjectName(QStringLiteral("settingsPage_") + qtText(SettingsSections::rawValue(section)));
    header_ = new SettingsPageHeaderView({}, this);
    column()->addWidget(header_);
    note_ = new SettingsLabel({}, DesignFont::system(12.5, QFont::Medium),
                              SettingsLabel::Tone::secondary, this);
    note_->setObjectName(QStringLiteral("placeholderNote"));
    // The note is not a card and has no shadow room of its own, so it is indented to line up with
    // the card faces.
    note_->setContentsMargins(SettingsCardView::shadowMargin, 0, 0, 0);
    column()->addWidget(note_);
    // Called here because the base constructor cannot call a pure virtual refresh().
    refresh();
}

void SettingsPlaceholderPage::refresh() {
    header_->setTextIfChanged(qtText(SettingsSections::title(section_, l10n())));
    note_->setTextIfChanged(pick("此页面尚未完成。", "This page is not finished yet."));
}

} // namespace tovrin
