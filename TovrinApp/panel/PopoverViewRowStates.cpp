// The rows' own states as the store's companions publish them: a reveal
// strip coming or going, and the copied state moving between controls.
#include "panel/PanelListView.hpp"
#include "panel/PanelRowKey.hpp"
#include "panel/PopoverView.hpp"
#include "panel/RevealTransitions.hpp"
#include "state/AppStore.hpp"

namespace tovrin {

void PopoverView::revealChanged(const RowKey& row, bool revealed) {
    // The strip eases in or out; each step of it lays the list out again.
    if (revealed) {
        revealTransitions_->show(row);
    } else {
        revealTransitions_->hide(row);
    }
    refreshList(tabOf(row.kind), false);
}

void PopoverView::copiedTargetChanged(const std::optional<CopyTarget>& previous,
                                      const std::optional<CopyTarget>& current) {
    // Only the rows that lose or gain the copied state are bound again. A
    // list out of sight binds its rows with the state of the moment once
    // it shows.
    for (const auto& target : {previous, current}) {
        // A row that goes from one of its controls to another is bound once.
        if (!target ||
            (target == current && previous && copiedRow(*previous) == copiedRow(*current))) {
            continue;
        }
        const RowKey row = copiedRow(*target);
        const MainTab tab = tabOf(row.kind);
        if (tab == store_.selectedTab() && !listStale_[rawValue(tab)]) {
            lists_[rawValue(tab)]->rebindRow(rowKeyName(row));
        }
    }
}

void PopoverView::revealsCleared() {
    revealTransitions_->clear();
    refreshList(MainTab::totp, false);
    refreshList(MainTab::secrets, false);
}

} // namespace tovrin
