/*
 * Shows the vault's audit log as a list of rows, or a short empty message when there are none.
 * refresh() sorts a copy of the log, compares it with what was last shown and calls rebuildList()
 * only on a difference. The two buttons do not touch the rows themselves: they reload or change
 * the vault through the store, and the list follows at the next refresh(). The constructor calls
 * refresh() last, because that needs all the widgets.
 */
#include "settings/SettingsAuditPage.hpp"

#include "DesignSystem/DesignFont.hpp"
#include "DesignSystem/DesignPalette.hpp"
#include "DesignSystem/SymbolTable.hpp"
#include "settings/AuditEventRow.hpp"
#include "settings/SettingsCardView.hpp"
#include "settings/SettingsHairline.hpp"
#include "settings/SettingsLabel.hpp"
#include "settings/SettingsPageHeaderView.hpp"
#include "settings/SettingsPillButton.hpp"
#include "state/AppStore.hpp"
#include "state/BackgroundCall.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace tovrin {

namespace {

// The magnifier above the empty state's text.
class EmptyStateSymbol : public QWidget {
public:
    explicit EmptyStateSymbol(QWidget* parent) : QWidget(parent) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        SymbolTable::paint(painter, rect(), QStringLiteral("doc.text.magnifyingglass"), 20,
                           DesignPalette::of(*this).tertiary);
    }
};

} // namespace

SettingsAuditPage::SettingsAuditPage(SettingsView& view, QWidget* parent)
    : SettingsPage(view, parent) {
    setObjectName(QStringLiteral("settingsPage_audit"));
    header_ = new SettingsPageHeaderView({}, this);
    column()->addWidget(header_);

    card_ = new SettingsCardView(QStringLiteral("list.bullet.rectangle"), {}, this);
    card_->setObjectName(QStringLiteral("auditLogCard"));
    auto* buttons = new QWidget(card_);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(6);
    refresh_ = new SettingsPillButton({}, QStringLiteral("arrow.clockwise"),
                                      SettingsButtonVariant::secondary, 28, buttons);
    refresh_->setObjectName(QStringLiteral("auditRefreshButton"));
    clear_ = new SettingsPillButton({}, QStringLiteral("trash"), SettingsButtonVariant::destructive,
                                    28, buttons);
    clear_->setObjectName(QStringLiteral("auditClearButton"));
    buttonRow->addWidget(refresh_);
    buttonRow->addWidget(clear_);
    card_->setTrailing(buttons);
    connect(refresh_, &QAbstractButton::clicked, this, &SettingsAuditPage::refreshFromDisk);
    connect(clear_, &QAbstractButton::clicked, this, &SettingsAuditPage::clearLog);

    // The empty state and the list both stay in the card for the life of the page; refresh() hides
    // one of them according to the log.
    emptyState_ = new QWidget(card_);
    emptyState_->setObjectName(QStringLiteral("auditEmptyState"));
    auto* empty = new QVBoxLayout(emptyState_);
    empty->setContentsMargins(0, 24, 0, 24);
    empty->setSpacing(6);
    empty->addWidget(new EmptyStateSymbol(emptyState_), 0, Qt::AlignHCenter);
    emptyText_ = new SettingsLabel({}, DesignFont::system(12.5, QFont::Medium),
                                   SettingsLabel::Tone::secondary, emptyState_);
    emptyText_->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyText_);
    card_->body()->addWidget(emptyState_);

    list_ = new QWidget(card_);
    list_->setObjectName(QStringLiteral("auditList"));
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(9);
    card_->body()->addWidget(list_);
    column()->addWidget(card_);
    refresh();
}

std::vector<AuditEvent> SettingsAuditPage::sortedNewestFirst(std::vector<AuditEvent> events) {
    // Sorts the by-value copy, so the vault keeps its own order. Times 10, 12a, 12b, 11 become
    // 12a, 12b, 11, 10. The comparison must stay strict, since >= would not be a valid ordering
    // for the sort.
    std::stable_sort(events.begin(), events.end(), [](const AuditEvent& a, const AuditEvent& b) {
        return a.timestamp > b.timestamp;
    });
    return events;
}

bool SettingsAuditPage::showsEmptyState() const {
    // isHidden() reads the widget's own flag. isVisible() would also be false whenever the page
    // itself is not on screen.
    return !emptyState_->isHidden();
}

void SettingsAuditPage::refresh() {
    const L10n text = l10n();
    header_->setTextIfChanged(qtText(text.audit()));
    card_->setTitle(qtText(text.accessLog()));
    refresh_->setTitle(qtText(text.refresh()));
    clear_->setTitle(qtText(text.clear()));
    emptyText_->setTextIfChanged(qtText(text.noAuditRecords()));

    const std::vector<AuditEvent>& log = store().vault().auditLog;
    clear_->setEnabled(!log.empty());
    emptyState_->setHidden(!log.empty());
    list_->setHidden(log.empty());
    // The rows are made again only when the log or the language changed,
    // not on every publish of the vault.
    std::vector<AuditEvent> sorted = sortedNewestFirst(log);
    // Before the first build, shownEvents_ and shownEnglish_ hold only their defaults, and
    // hasShownList_ keeps these from passing as a match. Whole events are compared, so a change
    // inside one event also leads to a rebuild.
    if (hasShownList_ && sorted == shownEvents_ && shownEnglish_ == text.isEnglish()) {
        return;
    }
    rebuildList(sorted);
    // Moved only after rebuildList() has read it; from here on it is what the next refresh()
    // compares against.
    shownEvents_ = std::move(sorted);
    shownEnglish_ = text.isEnglish();
    hasShownList_ = true;
}

void SettingsAuditPage::rebuildList(const std::vector<AuditEvent>& events) {
    // takeAt returns null once the layout is empty, which ends the loop. It hands over the layout
    // item, and deleting that does not delete its widget, so both are deleted.
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The old rows were deleted just above, so their pointers must not stay in rows_.
    rows_.clear();
    const L10n text = l10n();
    for (std::size_t index = 0; index < events.size(); ++index) {
        auto* row = new AuditEventRow(events[index], text, list_);
        rows_.push_back(row);
        listLayout_->addWidget(row);
        // Lines go between events: three events with distinct ids give row, line, row, line, row.
        // The last one is recognised by its id, so this counts on ids being unique.
        if (events[index].id != events.back().id) {
            listLayout_->addWidget(new SettingsHairline(list_));
        }
    }
}

void SettingsAuditPage::refreshFromDisk() {
    // What the store still has to write must reach the file before it is
    // read back, or the reload would bring back the older file.
    store().flushPendingSave();
    store().reloadFromDisk(whileAlive(this, [this](bool reloaded) {
        // Only a successful reload is announced here; a failed one adds no toast on this page.
        if (reloaded) {
            store().showToast(l10n().pick("已刷新", "Refreshed"), ToastKind::success);
        }
    }));
}

void SettingsAuditPage::clearLog() {
    // Empties the log in the vault only. The rows go at the next refresh(), which finds that the
    // empty log differs from shownEvents_; the toast is tied to the save, not to the click.
    store().changeVault([](VaultData& vault) { vault.auditLog.clear(); }, false,
                        store().toastWhenSaved(l10n().pick("已清空记录", "Cleared")));
}

} // namespace tovrin
