/*
 * Stacks a title, the accounts card, the filter card and a card around the add-account form in one
 * column, built once and from then on updated in place by refresh().
 */
#include "settings/SettingsMailPage.hpp"

#include "settings/AddAccountForm.hpp"
#include "settings/EmailFilterCard.hpp"
#include "settings/MailAccountsCard.hpp"
#include "settings/SettingsPageHeaderView.hpp"
#include "settings/SettingsView.hpp"

#include <QVBoxLayout>

namespace tovrin {

SettingsMailPage::SettingsMailPage(SettingsView& view, QWidget* parent)
    : SettingsPage(view, parent) {
    setObjectName(QStringLiteral("settingsPage_mail"));
    header_ = new SettingsPageHeaderView({}, this);
    column()->addWidget(header_);
    accounts_ = new MailAccountsCard(view, this);
    column()->addWidget(accounts_);
    filter_ = new EmailFilterCard(view, this);
    column()->addWidget(filter_);
    addCard_ = new SettingsCardView(QStringLiteral("plus.circle"), {}, this);
    addCard_->setObjectName(QStringLiteral("addAccountCard"));
    addCard_->setBodySpacing(10);
    form_ = new AddAccountForm(view, addCard_);
    addCard_->body()->addWidget(form_);
    column()->addWidget(addCard_);
    // Has to come last, because refresh() uses all five widgets. It also gives the header and the
    // add card their first title, as both start out empty.
    refresh();
}

void SettingsMailPage::refresh() {
    // Fetched anew on each call, so a changed language reaches both titles at the next refresh.
    const L10n text = l10n();
    header_->setTextIfChanged(qtText(text.mail()));
    accounts_->refresh();
    filter_->refresh();
    addCard_->setTitle(qtText(text.addAccount()));
    form_->refresh();
}

} // namespace tovrin
