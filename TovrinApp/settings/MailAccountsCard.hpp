#pragma once

#include "settings/SettingsCardView.hpp"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tovrin {

class MailAccountRow;
class ScheduledTimer;
class SettingsLabel;
class SettingsOptionPillButton;
class SettingsView;

// The "IMAP Accounts" card of the mail page: one row per account in stored
// order (or the empty line), and the background poll interval. Rows are kept
// and updated in place; only added or removed accounts add or remove one.
class MailAccountsCard : public SettingsCardView {
    Q_OBJECT

public:
    static constexpr std::array pollIntervals{0, 1, 2, 5, 15};
    static constexpr std::chrono::milliseconds copiedStateDuration{1'500};

    explicit MailAccountsCard(SettingsView& view, QWidget* parent = nullptr);
    ~MailAccountsCard() override;

    void refresh();

    // The row of an account, or null.
    MailAccountRow* row(const std::string& accountId) const;
    QWidget* emptyState() const { return empty_; }
    SettingsOptionPillButton* pollPill(int minutes) const;

    // The rows' actions, by account id.
    void toggleAccount(const std::string& id);
    void revealOrHide(const std::string& id);
    void copyPassword(const std::string& id);
    void testAccount(const std::string& id);
    void removeAccount(const std::string& id);
    void setPollInterval(int minutes);

private:
    struct Entry {
        QWidget* box = nullptr;
        MailAccountRow* row = nullptr;
        QWidget* hairline = nullptr;
    };

    Entry& entryFor(const std::string& id);

    SettingsView& view_;
    QWidget* list_;
    QWidget* empty_;
    SettingsLabel* emptyText_;
    std::map<std::string, Entry> entries_;
    SettingsLabel* pollLabel_;
    std::array<SettingsOptionPillButton*, pollIntervals.size()> pollPills_{};
    std::vector<std::unique_ptr<ScheduledTimer>> copiedResets_;
};

} // namespace tovrin
