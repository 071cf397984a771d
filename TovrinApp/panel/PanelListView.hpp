#pragma once

#include <QHash>
#include <QScrollArea>
#include <QString>
#include <QVariantAnimation>
#include <cstdint>
#include <vector>

namespace tovrin {

// What a list shows: a sequence of rows named by their row ids. The list
// asks for widgets only for the rows near the visible region and binds them
// again, in place, whenever the source changes.
class PanelListSource {
public:
    virtual ~PanelListSource() = default;
    virtual int rowCount() const = 0;
    virtual QString rowId(int index) const = 0;
    // Height of the row at `width`; the same figure the bound widget lays
    // itself out in.
    virtual int rowHeight(int index, int width) const = 0;
    virtual QWidget* createRow(QWidget* parent) = 0;
    virtual void bindRow(QWidget* row, int index) = 0;
};

// A vertical list of row widgets over a scroll area. A vault may hold
// thousands of items, so only the rows in and near the viewport exist; a row
// keeps its widget for as long as it stays there, across any number of
// reloads, so hover, focus and pressed states survive a publish of the store.
// Rows that leave the region go to a pool and are bound to other items.
class PanelListView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int spacing = 6;
    static constexpr int verticalPadding = 2;

    PanelListView(PanelListSource& source, QWidget* emptyState, QWidget* parent = nullptr);

    // Re-reads the source: the row ids, their order and their heights. Rows
    // that are still near the viewport are bound again in place.
    void reload();
    // Scrolls so that the row's centre lies at the viewport's centre (as far
    // as the ends of the list allow), over 0.14 s with an ease-out curve.
    void scrollToRowCentred(const QString& rowId, bool animated = true);
    // Binds the one row again in place, when it is live, for a change that
    // leaves its height as it is; the other rows are left alone.
    void rebindRow(const QString& rowId);
    // The live widget of a row, or none when the row is far from the viewport.
    QWidget* rowWidget(const QString& rowId) const;
    int liveRowCount() const { return static_cast<int>(live_.size()); }
    // How many times rows were bound so far, for tests.
    std::uint64_t bindCount() const { return bindCount_; }
    QWidget* emptyState() const { return emptyState_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void materialise();
    int contentWidth() const;

    PanelListSource& source_;
    QWidget* content_;
    QWidget* emptyState_;
    std::vector<QString> ids_;
    std::vector<int> tops_; // tops_[i] = y of row i; tops_.back() = content height
    QHash<QString, QWidget*> live_;
    std::vector<QWidget*> pool_;
    QVariantAnimation scrollAnimation_;
    std::uint64_t bindCount_ = 0;
};

} // namespace tovrin
