#include "settings/SettingsPage.hpp"

#include "settings/SettingsCardView.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"

#include <QVBoxLayout>

namespace tovrin {

SettingsPage::SettingsPage(SettingsView& view, QWidget* parent)
    : QWidget(parent), view_(view), column_(new QVBoxLayout(this)) {
    // Cards carry their shadow's room around them; the column gives it back
    // so that card faces sit 22 from the edges and 16 apart.
    const int shadow = SettingsCardView::kShadowMargin;
    column_->setContentsMargins(22 - shadow, 20 - shadow, 22 - shadow, 34 - shadow);
    column_->setSpacing(16 - 2 * shadow);
    column_->setAlignment(Qt::AlignTop);
}

AppStore& SettingsPage::store() const {
    return view_.store();
}

SettingsViewState& SettingsPage::state() const {
    return view_.state();
}

L10n SettingsPage::l10n() const {
    return view_.store().l10n();
}

QString SettingsPage::pick(std::string_view zh, std::string_view en) const {
    return qtText(l10n().pick(zh, en));
}

} // namespace tovrin
