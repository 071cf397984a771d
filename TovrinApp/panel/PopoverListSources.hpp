#pragma once

#include "core/model/EmailOtpRecord.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpItem.hpp"
#include "panel/PanelListView.hpp"
#include "panel/PanelRowKey.hpp"

#include <vector>

namespace tovrin {

class AppStore;
class PopoverView;

// The panel's three lists over the store: each keeps the list as the store
// derived it at the last refresh, and binds rows from it with the store's
// copied, selection and busy states and the panel's reveals.
template <class Item> class StoreListSource : public PanelListSource {
public:
    const std::vector<Item>& items() const { return items_; }
    int rowCount() const override { return static_cast<int>(items_.size()); }
    QString rowId(int index) const override { return rowKeyName({rowKind_, item(index).id}); }

protected:
    StoreListSource(PopoverView& view, AppStore& store, RowKind rowKind)
        : view_(view), store_(store), rowKind_(rowKind) {}
    const Item& item(int index) const { return items_[static_cast<std::size_t>(index)]; }

    PopoverView& view_;
    AppStore& store_;
    std::vector<Item> items_;

private:
    RowKind rowKind_;
};

class TotpListSource : public StoreListSource<TotpItem> {
public:
    TotpListSource(PopoverView& view, AppStore& store)
        : StoreListSource(view, store, RowKind::totp) {}
    void rederive();
    int rowHeight(int index, int width) const override;
    QWidget* createRow(QWidget* parent) override;
    void bindRow(QWidget* row, int index) override;
};

class EmailListSource : public StoreListSource<EmailOtpRecord> {
public:
    EmailListSource(PopoverView& view, AppStore& store)
        : StoreListSource(view, store, RowKind::email) {}
    void rederive();
    int rowHeight(int index, int width) const override;
    QWidget* createRow(QWidget* parent) override;
    void bindRow(QWidget* row, int index) override;
};

class SecretListSource : public StoreListSource<SecretItem> {
public:
    SecretListSource(PopoverView& view, AppStore& store)
        : StoreListSource(view, store, RowKind::secret) {}
    void rederive();
    int rowHeight(int index, int width) const override;
    QWidget* createRow(QWidget* parent) override;
    void bindRow(QWidget* row, int index) override;
};

} // namespace tovrin
