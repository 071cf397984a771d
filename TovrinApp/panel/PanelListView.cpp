/*
 * Keeps positions for the whole list but widgets only for the rows near the viewport. reload()
 * reads the ids, relayout() turns heights into the tops_ table, and materialise() matches that
 * table with the scroll position. A resize enters at relayout(), a scroll at materialise(). Both
 * work on the ids of the last reload(), so it has to run after rows are added, removed or
 * reordered, before anything binds by index.
 */
#include "panel/PanelListView.hpp"

#include <QEasingCurve>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace tovrin {

namespace {

// Rows this far above and below the viewport are kept alive, so a wheel step
// or a keyboard move finds its rows already built.
constexpr int preloadMargin = 240;

} // namespace

PanelListView::PanelListView(PanelListSource& source, QWidget* emptyState, QWidget* parent)
    : QScrollArea(parent), source_(source), content_(new QWidget), emptyState_(emptyState) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // relayout() sizes the content itself, so the scroll area must not stretch it.
    setWidgetResizable(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    content_->setObjectName("listContent");
    setWidget(content_);
    // setWidget() turns the fill on; the rows lie on the card itself.
    content_->setAutoFillBackground(false);
    if (emptyState_) {
        // As a child of the content, the empty state scrolls and is deleted with it; relayout()
        // decides when it shows.
        emptyState_->setParent(content_);
        emptyState_->hide();
    }
    scrollAnimation_.setDuration(140);
    scrollAnimation_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&scrollAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
}

int PanelListView::contentWidth() const {
    return viewport()->width();
}

void PanelListView::reload() {
    const int count = source_.rowCount();
    ids_.clear();
    ids_.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        ids_.push_back(source_.rowId(index));
    }
    // Rows whose item is gone return to the pool at once; the others stay
    // keyed by id and are bound again by materialise().
    QHash<QString, int> positions;
    positions.reserve(count);
    for (int index = 0; index < count; ++index) {
        positions.insert(ids_[static_cast<std::size_t>(index)], index);
    }
    for (auto it = live_.begin(); it != live_.end();) {
        if (!positions.contains(it.key())) {
            it.value()->hide();
            pool_.push_back(it.value());
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
    relayout();
}

void PanelListView::relayout() {
    const int width = contentWidth();
    const int count = static_cast<int>(ids_.size());
    tops_.assign(static_cast<std::size_t>(count) + 1, 0);
    int y = verticalPadding;
    for (int index = 0; index < count; ++index) {
        tops_[static_cast<std::size_t>(index)] = y;
        y += source_.rowHeight(index, width) + spacing;
    }
    // Takes off the gap added after the last row and adds the bottom padding. Two rows of 40 give
    // tops 2 and 48 and a height of 94 - 6 + 2 = 90.
    int height = count == 0 ? 0 : y - spacing + verticalPadding;
    if (emptyState_) {
        emptyState_->setVisible(count == 0);
        if (count == 0) {
            const int emptyHeight =
                std::max(emptyState_->sizeHint().height(), viewport()->height());
            emptyState_->setGeometry(0, 0, width, emptyHeight);
            height = emptyHeight;
        }
    }
    // The table must be complete before the resize: shorter content can move the scroll bar, which
    // calls materialise() through scrollContentsBy().
    tops_[static_cast<std::size_t>(count)] = height;
    content_->resize(width, height);
    materialise();
}

void PanelListView::rebindRow(const QString& rowId) {
    // A row without a live widget needs nothing here, as materialise() binds it when it comes
    // near.
    QWidget* row = live_.value(rowId);
    if (!row) {
        return;
    }
    const auto it = std::find(ids_.begin(), ids_.end(), rowId);
    if (it != ids_.end()) {
        source_.bindRow(row, static_cast<int>(it - ids_.begin()));
        ++bindCount_;
    }
}

void PanelListView::materialise() {
    const int width = contentWidth();
    const int top = verticalScrollBar()->value() - preloadMargin;
    const int bottom = verticalScrollBar()->value() + viewport()->height() + preloadMargin;
    const int count = static_cast<int>(ids_.size());
    // First row whose bottom reaches the region, last row whose top is in it.
    const auto first = std::upper_bound(tops_.begin(), tops_.begin() + count, top) - tops_.begin();
    // The search finds the first top beyond the region's start, so the row before it may still
    // reach in. With tops 2, 48 and 94 and a start of 50, first is 2 and begin is 1.
    int begin = std::max<int>(0, static_cast<int>(first) - 1);
    int end = begin;
    while (end < count && tops_[static_cast<std::size_t>(end)] <= bottom) {
        ++end;
    }
    // Widgets are keyed by row id, so ids have to be unique within the source.
    QHash<QString, QWidget*> kept;
    kept.reserve(end - begin);
    for (int index = begin; index < end; ++index) {
        const QString& id = ids_[static_cast<std::size_t>(index)];
        // Taking rows out leaves in live_ just those outside the region. They reach the pool after
        // the loop, so this pass cannot reuse them yet.
        QWidget* row = live_.take(id);
        if (!row) {
            if (!pool_.empty()) {
                row = pool_.back();
                pool_.pop_back();
            } else {
                row = source_.createRow(content_);
            }
        }
        // Rows that stayed are bound again too, on each scroll step, so bindRow() must cope with a
        // widget that is already bound.
        source_.bindRow(row, index);
        ++bindCount_;
        const int rowTop = tops_[static_cast<std::size_t>(index)];
        // Reverses the sums of relayout(): with tops 2, 48 and 90, the first row is 48 - 2 - 6 =
        // 40 high and the last 90 - 48 - 2 = 40.
        const int rowHeight = tops_[static_cast<std::size_t>(index) + 1] - rowTop -
                              (index + 1 < count ? spacing : verticalPadding);
        const QRect geometry(0, rowTop, width, rowHeight);
        if (row->geometry() != geometry) {
            row->setGeometry(geometry);
        }
        if (row->isHidden()) {
            row->show();
        }
        kept.insert(id, row);
    }
    for (QWidget* row : std::as_const(live_)) {
        row->hide();
        pool_.push_back(row);
    }
    live_ = std::move(kept);
}

void PanelListView::scrollToRowCentred(const QString& rowId, bool animated) {
    const auto it = std::find(ids_.begin(), ids_.end(), rowId);
    if (it == ids_.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(it - ids_.begin());
    const int rowTop = tops_[index];
    const int rowBottom = tops_[index + 1] - (index + 1 < ids_.size() ? spacing : verticalPadding);
    // A row from 1000 to 1040 in a viewport of 400 gives 1020 - 200 = 820, unless an end of the
    // list is nearer.
    const int target = std::clamp((rowTop + rowBottom) / 2 - viewport()->height() / 2, 0,
                                  verticalScrollBar()->maximum());
    // A running animation would keep writing to the scroll bar and undo a direct jump.
    scrollAnimation_.stop();
    if (!animated || target == verticalScrollBar()->value()) {
        verticalScrollBar()->setValue(target);
        return;
    }
    scrollAnimation_.setStartValue(verticalScrollBar()->value());
    scrollAnimation_.setEndValue(target);
    scrollAnimation_.start();
}

QWidget* PanelListView::rowWidget(const QString& rowId) const {
    return live_.value(rowId, nullptr);
}

void PanelListView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A new width can change row heights, and a new height changes which rows are near.
    relayout();
}

void PanelListView::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    materialise();
}

} // namespace tovrin
