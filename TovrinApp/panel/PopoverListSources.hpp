#pragma once

#include "core/model/EmailOtpRecord.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpItem.hpp"
#include "panel/PanelListView.hpp"

#include <vector>

namespace tovrin {

class AppStore;
class PopoverView;

// The panel's three lists over the store: each keeps the list as the store
// derived it at the last refresh, and binds rows from it with the store's
// copied, selection and busy states and the panel's reveals.

class TotpListSource : public PanelListSource {
public:
    TotpListSource(PopoverView& view, AppStore& store) : view_(view), store_(store) {}
    void rederive();
    const std::vector<TotpItem>& items() const { return items_; }

    int rowCount() const override { return static_cast<int>(items_.size()); }
    QString rowId(int index) const override;
    int rowHeight(int index, int width) const override;
    QWidget* createRow(QWidget* parent) override;
    void bindRow(QWidget* row, int index) override;

private:
    PopoverView& view_;
    AppStore& store_;
    std::vector<TotpItem> items_;
};

class EmailListSource : public PanelListSource {
public:
    EmailListSource(PopoverView& view, AppStore& store) : view_(view), store_(store) {}
    void rederive();
    const std::vector<EmailOtpRecord>& items() const { return items_; }

    int rowCount() const override { return static_cast<int>(items_.size()); }
    QString rowId(int index) const override;
    int rowHeight(int index, int width) const override;
    QWidget* createRow(QWidget* parent) override;
    void bindRow(QWidget* row, int index) override;

private:
    PopoverView& view_;
    AppStore& store_;
    std::vector<EmailOtpRecord> items_;
};

class SecretListSource : public PanelListSource {
public:
    SecretListSource(PopoverView& view, AppStore& store) : view_(view), store_(store) {}
    void rederive();
    const std::vector<SecretItem>& items() const { return items_; }

    int rowCount() const override { return static_cast<int>(items_.size()); }
    QString rowId(int index) const override;
    int rowHeight(int index, int width) const override;
    QWidget* createRow(QWidget* parent) override;
    void bindRow(QWidget* row, int index) override;

private:
    PopoverView& view_;
    AppStore& store_;
    std::vector<SecretItem> items_;
};

} // namespace tovrin
