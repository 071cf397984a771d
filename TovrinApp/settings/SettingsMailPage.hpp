#pragma once

#include "settings/SettingsPage.hpp"

namespace tovrin {

class AddAccountForm;
class EmailFilterCard;
class MailAccountsCard;
class SettingsCardView;
class SettingsPageHeaderView;

// The page of the mail section: the IMAP accounts with the poll interval,
// the e-mail filter, and the form that adds an account.
class SettingsMailPage : public SettingsPage {
    Q_OBJECT

public:
    explicit SettingsMailPage(SettingsView& view, QWidget* parent = nullptr);

    void refresh() override;

    MailAccountsCard* accountsCard() const { return accounts_; }
    EmailFilterCard* filterCard() const { return filter_; }
    SettingsCardView* addAccountCard() const { return addCard_; }
    AddAccountForm* addAccountForm() const { return form_; }

private:
    SettingsPageHeaderView* header_;
    MailAccountsCard* accounts_;
    EmailFilterCard* filter_;
    SettingsCardView* addCard_;
    AddAccountForm* form_;
};

} // namespace tovrin
