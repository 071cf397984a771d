#include "settings/SettingsPage.hpp"

#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"

#include <QVBoxLayout>

namespace tovrin {

SettingsPage::SettingsPage(SettingsView& view, QWidget* parent)
    : QWidget(parent), view_(view), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(22, 20, 22, 34);
    column_->setSpacing(16);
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
