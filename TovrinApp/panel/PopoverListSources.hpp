/*
 * Supplies the panel's list views with rows from the store, one source per item type. The shared
 * template answers for count, ids and keys out of a cached vector, and the concrete sources add
 * the derivation, the height and the row widget. A source is empty until its first rederive(), and
 * that call has to come before the list view reloads, or the view shows the earlier items.
 */
#pragma once

#include "core/model/EmailOtpRecord.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpItem.hpp"
#include "panel/PanelListView.hpp"
#include "panel/PanelRowKey.hpp"

#include <vector>

namespace tovrin {

class AppStore;
class PopoverRowBindings;
class RevealTransitions;

// The panel's three lists over the store: each keeps the list as the store
// derived it at the last refresh, and binds rows from it with the store's
// copied, selection, busy and reveal states, the strips' transitions and
// the rows' closures.
template <class Item> class StoreListSource : public PanelListSource {
public:
    const std::vector<Item>& items() const { return items_; }
    int rowCount() const override { return static_cast<int>(items_.size()); }
    // Holds the kind as well as the id. PopoverView builds the name of the selected row in the
    // same way to scroll to it, so both must go through rowKeyName().
    QString rowId(int index) const override { return rowKeyName({rowKind_, item(index).id}); }

protected:
    StoreListSource(AppStore& store, const RevealTransitions& transitions,
                    const PopoverRowBindings& bindings, RowKind rowKind)
        : store_(store), transitions_(transitions), bindings_(bindings), rowKind_(rowKind) {}
    // No range check: index must lie in 0 to rowCount() - 1. The reference points into items_ and
    // must not be kept across a rederive().
    const Item& item(int index) const { return items_[static_cast<std::size_t>(index)]; }
    RowKey key(int index) const { return {rowKind_, item(index).id}; }
    bool isRevealed(int index) const;
    qreal revealShown(int index) const;

    // These three references are borrowed and must outlive the source.
    AppStore& store_;
    const RevealTransitions& transitions_;
    const PopoverRowBindings& bindings_;
    std::vector<Item> items_;

private:
    RowKind rowKind_;
};

class TotpListSource : public StoreListSource<TotpItem> {
public:
    TotpListSource(AppStore& store, const RevealTransitions& transitions,
                   const PopoverRowBindings& bindings)
        : StoreListSource(store, transitions, bindings, RowKind::totp) {}
    void rederive();
    int rowHeight(int index, int width) const override;
    QWidget* createRow(QWidget* parent) override;
    void bindRow(QWidget* row, int index) override;
};

class EmailListSource : public StoreListSource<EmailOtpRecord> {
public:
    EmailListSource(AppStore& store, const RevealTransitions& transitions,
                    const PopoverRowBindings& bindings)
        : StoreListSource(store, transitions, bindings, RowKind::email) {}
    void rederive();
    int rowHeight(int index, int width) const override;
    QWidget* createRow(QWidget* parent) override;
    void bindRow(QWidget* row, int index) override;
};

class SecretListSource : public StoreListSource<SecretItem> {
public:
    SecretListSource(AppStore& store, const RevealTransitions& transitions,
                     const PopoverRowBindings& bindings)
        : StoreListSource(store, transitions, bindings, RowKind::secret) {}
    void rederive();
    int rowHeight(int index, int width) const override;
    QWidget* createRow(QWidget* parent) override;
    void bindRow(QWidget* row, int index) override;
};

} // namespace tovrin
