/*
 * Builds a settings card for mail accounts and keeps it in step with the store's vault and the
 * settings view's state. The constructor makes the widgets whose number is fixed; refresh() fills
 * in their texts, matches the account rows to the vault and marks the current poll interval. Row
 * and pill signals lead to action methods, which change the vault through the store or change the
 * shared view state and then call viewStateChanged(). Actions carry an account id, not a pointer,
 * because the account may be gone by the time a click or a late answer arrives. The constructor
 * does not call refresh(), so the texts are empty until the first call from outside.
 */
#include "settings/MailAccountsCard.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "settings/MailAccountRow.hpp"
#include "settings/SettingsHairline.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsOptionPillButton.hpp"
#include "settings/SettingsPage.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"
#include "state/Scheduler.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace tovrin {

namespace {

// The "tray" glyph of the empty line, in the tertiary label colour.
class TrayGlyph : public QWidget {
public:
    explicit TrayGlyph(QWidget* parent) : QWidget(parent) { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The colour is looked up at paint time, so a palette change shows at the next repaint
        // without any stored copy to update.
        SymbolTable::paint(painter, rect(), u"tray", 13, DesignPalette::of(*this).tertiary);
    }
};

// Returns a pointer into the vault's own vector, or null for an unknown id. The pointer holds only
// until imapAccounts changes, so callers look the account up again after an asynchronous step.
const ImapAccount* findAccount(const VaultData& vault, const std::string& id) {
    const auto found = std::find_if(vault.imapAccounts.begin(), vault.imapAccounts.end(),
                                    [&](const ImapAccount& account) { return account.id == id; });
    return found == vault.imapAccounts.end() ? nullptr : &*found;
}

} // namespace

MailAccountsCard::MailAccountsCard(SettingsView& view, QWidget* parent)
    : SettingsCardView(QStringLiteral("envelope.badge.shield.half.filled"), {}, parent),
      view_(view) {
    setObjectName(QStringLiteral("mailAccountsCard"));

    list_ = new QWidget(this);
    list_->setObjectName(QStringLiteral("mailAccountList"));
    auto* list = new QVBoxLayout(list_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    body()->addWidget(list_);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("mailAccountsEmpty"));
    auto* empty = new QHBoxLayout(empty_);
    empty->setContentsMargins(0, 4, 0, 4);
    empty->setSpacing(8);
    empty->addWidget(new TrayGlyph(empty_));
    emptyText_ =
        new SettingsLabel({}, DesignFont::system(12), SettingsLabel::Tone::secondary, empty_);
    empty->addWidget(emptyText_);
    empty->addStretch(1);
    body()->addWidget(empty_);

    body()->addWidget(new SettingsHairline(this));

    auto* poll = new QHBoxLayout;
    poll->setSpacing(10);
    pollLabel_ = new SettingsLabel({}, DesignFont::system(12.5, QFont::Medium),
                                   SettingsLabel::Tone::primary, this);
    poll->addWidget(pollLabel_);
    poll->addStretch(1);
    poll->addSpacing(8);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(6);
    // pollPills_ runs parallel to pollIntervals: pollPill(5) finds 5 at position 3 and returns
    // pollPills_[3]. The titles stay empty here because they depend on the language, which
    // refresh() reads.
    for (std::size_t index = 0; index < pollIntervals.size(); ++index) {
        const int minutes = pollIntervals[index];
        auto* pill = new SettingsOptionPillButton({}, false, false, 28, this);
        pill->setObjectName(QStringLiteral("pollPill_%1").arg(minutes));
        connect(pill, &QAbstractButton::clicked, this,
                [this, minutes] { setPollInterval(minutes); });
        pollPills_[index] = pill;
        pills->addWidget(pill);
    }
    poll->addLayout(pills);
    body()->addLayout(poll);
}

// ScheduledTimer is only forward-declared in the header, and unique_ptr needs the full type to
// destroy one, so the destructor has to be defined here.
MailAccountsCard::~MailAccountsCard() = default;

MailAccountRow* MailAccountsCard::row(const std::string& accountId) const {
    const auto found = entries_.find(accountId);
    return found == entries_.end() ? nullptr : found->second.row;
}

// Null for a number that is not among the intervals, such as 3.
SettingsOptionPillButton* MailAccountsCard::pollPill(int minutes) const {
    const auto found = std::find(pollIntervals.begin(), pollIntervals.end(), minutes);
    return found == pollIntervals.end() ? nullptr : pollPills_[found - pollIntervals.begin()];
}

// Returns the widgets of an account, making them on first use. The reference stays good while
// other accounts are added, because a std::map does not move its entries; it ends when this entry
// is erased.
MailAccountsCard::Entry& MailAccountsCard::entryFor(const std::string& id) {
    Entry& entry = entries_[id];
    // operator[] has just added an empty Entry if the id was new, so a null box means that the
    // widgets must still be built.
    if (entry.box) {
        return entry;
    }
    entry.box = new QWidget(list_);
    auto* box = new QVBoxLayout(entry.box);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    entry.row = new MailAccountRow(id, entry.box);
    box->addWidget(entry.row);
    // The line shares the box with its row, so both move and are deleted together.
    entry.hairline = new SettingsHairline(entry.box);
    box->addWidget(entry.hairline);
    // The slots copy the id. The parameter refers to a string owned by the caller, which may no
    // longer exist when the signal comes.
    connect(entry.row, &MailAccountRow::toggleRequested, this, [this, id] { toggleAccount(id); });
    connect(entry.row, &MailAccountRow::revealRequested, this, [this, id] { revealOrHide(id); });
    connect(entry.row, &MailAccountRow::copyRequested, this, [this, id] { copyPassword(id); });
    connect(entry.row, &MailAccountRow::testRequested, this, [this, id] { testAccount(id); });
    connect(entry.row, &MailAccountRow::removeRequested, this, [this, id] { removeAccount(id); });
    return entry;
}

void MailAccountsCard::refresh() {
    const L10n l10n = view_.store().l10n();
    const VaultData& vault = view_.store().vault();
    const SettingsViewState& state = view_.state();
    setTitle(qtText(l10n.imapAccounts()));
    emptyText_->setTextIfChanged(qtText(l10n.pick("暂无邮箱账号", "No accounts")));

    // Entries of removed accounts go first, so that the positions compared below count only boxes
    // of accounts still in the vault.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (findAccount(vault, it->first)) {
            ++it;
        } else {
            // Deleting the box also deletes the row and the line, which are its children, and Qt
            // takes it out of the layout. The map entry must go in the same step, or row() would
            // return a dangling pointer.
            delete it->second.box;
            it = entries_.erase(it);
        }
    }
    auto* list = static_cast<QVBoxLayout*>(list_->layout());
    for (std::size_t index = 0; index < vault.imapAccounts.size(); ++index) {
        const ImapAccount& account = vault.imapAccounts[index];
        Entry& entry = entryFor(account.id);
        // A new box is not in the layout yet, so indexOf gives -1 and it is inserted too. When the
        // order A, B, C becomes C, A, B, only C is moved: once it is at 0, A and B already stand
        // at 1 and 2 and are left alone.
        if (list->indexOf(entry.box) != int(index)) {
            list->removeWidget(entry.box);
            list->insertWidget(int(index), entry.box);
        }
        // Lines stand between accounts, so the last one hides its own. This is set on each refresh
        // because another account may have become the last.
        entry.hairline->setVisible(index + 1 < vault.imapAccounts.size());
        // Several accounts can be revealed at once, as their ids form a set. The copied and
        // testing marks each hold a single id, so setting one for another account takes it away
        // from the first.
        entry.row->present(account,
                           {.revealed = state.revealedImapAccountIds.contains(account.id),
                            .copied = state.copiedImapPasswordId == account.id,
                            .testing = state.testingAccountId == account.id},
                           l10n);
    }
    list_->setVisible(!vault.imapAccounts.empty());
    empty_->setVisible(vault.imapAccounts.empty());

    pollLabel_->setTextIfChanged(qtText(l10n.pick("自动巡检", "Auto Poll")));
    for (std::size_t index = 0; index < pollIntervals.size(); ++index) {
        const int minutes = pollIntervals[index];
        const std::string number = std::to_string(minutes);
        // Zero stands for no polling and gets a word instead of a number; 5 becomes "5m" in
        // English.
        pollPills_[index]->setTitle(minutes == 0
                                        ? qtText(l10n.pick("关闭", "Off"))
                                        : qtText(l10n.pick(number + " 分钟", number + "m")));
        // A stored interval that is not in pollIntervals leaves all pills unselected.
        pollPills_[index]->setSelected(vault.settings.mailPollIntervalMinutes == minutes);
    }
}

void MailAccountsCard::toggleAccount(const std::string& id) {
    view_.store().changeVault(
        [&](VaultData& vault) {
            for (ImapAccount& account : vault.imapAccounts) {
                if (account.id == id) {
                    account.enabled = !account.enabled;
                }
            }
        },
        true);
}

void MailAccountsCard::revealOrHide(const std::string& id) {
    SettingsViewState& state = view_.state();
    // erase returns how many ids it removed, so one call both finds out whether the password was
    // showing and hides it. Hiding needs no authentication.
    if (state.revealedImapAccountIds.erase(id) > 0) {
        view_.viewStateChanged();
        return;
    }
    view_.store().revealGate().authenticateForReveal(whileAlive(this, [this, id](bool approved) {
        // The answer can come after the account was removed. Without the second lookup, the id of
        // a missing account would enter the revealed set.
        if (!approved || !findAccount(view_.store().vault(), id)) {
            return;
        }
        view_.state().revealedImapAccountIds.insert(id);
        view_.viewStateChanged();
    }));
}

void MailAccountsCard::copyPassword(const std::string& id) {
    AppStore& store = view_.store();
    const ImapAccount* account = findAccount(store.vault(), id);
    if (!account) {
        return;
    }
    store.clipboard().copy(account->password, std::nullopt, std::string(store.l10n().password()),
                           AutoClear::afterDelay);
    view_.state().copiedImapPasswordId = id;
    view_.viewStateChanged();
    // The timer clears the mark only if it still belongs to this account. Copy A at 0 ms and B at
    // 1000 ms: A's timer at 1500 ms finds B and does nothing, and B's mark goes at 2500 ms.
    copiedResets_.push_back(store.services().scheduler->after(copiedStateDuration, [this, id] {
        if (view_.state().copiedImapPasswordId == id) {
            view_.state().copiedImapPasswordId.reset();
            view_.viewStateChanged();
        }
    }));
    // Timers that have finished are dropped at each copy, so the vector does not grow with the
    // number of copies.
    std::erase_if(copiedResets_, [](const auto& timer) { return !timer->isActive(); });
}

void MailAccountsCard::testAccount(const std::string& id) {
    const ImapAccount* stored = findAccount(view_.store().vault(), id);
    if (!stored) {
        return;
    }
    // Set and announced before the test starts, so the row can show that it is running; the
    // callback clears it on success and failure alike.
    view_.state().testingAccountId = id;
    view_.viewStateChanged();
    view_.store().connectionTests().testImap(
        *stored, this, [this](BackgroundOutcome<ImapTestResult> outcome) {
            const L10n l10n = view_.store().l10n();
            // A call that ended without a result is read as a default ImapTestResult, so one set
            // of branches covers both cases.
            const ImapTestResult result = outcome.value.value_or(ImapTestResult{});
            if (result.ok) {
                // A success without a message count is shown as 0 messages.
                const std::string count = std::to_string(result.messageCount.value_or(0));
                view_.store().showToast(l10n.pick("连接成功 · " + count + " 封邮件",
                                                  "Connected · " + count + " messages"),
                                        ToastKind::success);
            } else {
                view_.store().showToast(result.error ? l10n.coreError(*result.error)
                                                     : l10n.pick("连接失败", "Connection failed"),
                                        ToastKind::failure);
            }
            view_.state().testingAccountId.reset();
            view_.viewStateChanged();
        });
}

void MailAccountsCard::removeAccount(const std::string& id) {
    AppStore& store = view_.store();
    // The revealed mark lives in the view state, not in the vault, so removing the account would
    // not clear it.
    view_.state().revealedImapAccountIds.erase(id);
    const Date now = store.now();
    store.changeVault(
        [&](VaultData& vault) {
            std::erase_if(vault.imapAccounts,
                          [&](const ImapAccount& account) { return account.id == id; });
            // The id and the time of removal are recorded in the same vault change that drops the
            // account, so neither happens without the other.
            vault.deletedIds[id] = now;
        },
        true, store.toastWhenSaved(store.l10n().pick("已移除邮箱", "Account removed")));
    view_.viewStateChanged();
}

// Stores the number as given. The pills pass only values from pollIntervals, with 0 for off; the
// selected pill follows from the vault at the next refresh().
void MailAccountsCard::setPollInterval(int minutes) {
    view_.store().changeVault(
        [&](VaultData& vault) { vault.settings.mailPollIntervalMinutes = minutes; }, true);
}

} // namespace tovrin
