/*
 * Gives pages their column layout, short ways to the store, view state and texts, and a warning
 * line for address fields. The short ways ask the view on every call and cache nothing, so a
 * refresh works with the current language. A page creates its warning once with addressWarning()
 * and passes it to showAddressWarning() whenever the address is to be judged.
 */
#include "settings/SettingsPage.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "core/base/Url.hpp"
#include "settings/SettingsCardView.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"

#include <QVBoxLayout>

namespace tovrin {

SettingsPage::SettingsPage(SettingsView& view, QWidget* parent)
    : QWidget(parent), view_(view), column_(new QVBoxLayout(this)) {
    // Cards carry their shadow's room around them; the column gives it back
    // so that card faces sit 22 from the edges and 16 apart.
    const int shadow = SettingsCardView::shadowMargin;
    column_->setContentsMargins(22 - shadow, 20 - shadow, 22 - shadow, 34 - shadow);
    // Both neighbours bring their own margin, hence twice: with a shadow of 6, a spacing of 4 plus
    // 6 plus 6 makes 16.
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

SettingsLabel* SettingsPage::addressWarning(QWidget* parent) {
    auto* warning = new SettingsLabel({}, DesignFont::system(11, QFont::Medium),
                                      SettingsLabel::Tone::warning, parent);
    warning->setWordWrap(true);
    // Without an explicit hide, Qt would show the line together with its parent.
    warning->hide();
    return warning;
}

void SettingsPage::showAddressWarning(SettingsLabel* warning, const std::string& address,
                                      std::string_view text) {
    const bool unencrypted = Url::isUnencryptedRemote(address);
    warning->setTextIfChanged(unencrypted ? qtText(text) : QString());
    warning->setVisible(unencrypted);
}

QString SettingsPage::pick(std::string_view zh, std::string_view en) const {
    return qtText(l10n().pick(zh, en));
}

} // namespace tovrin
