#include "DesignSystem/SurfaceImageCache.hpp"

#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <list>

namespace tovrin::SurfaceImageCache {
namespace {

// Enough for the row surfaces of a panel in its few states; a larger
// surface (the panel's card) is drawn directly, once a frame. The panel
// clears it when it closes, so it costs nothing while the program is idle.
constexpr qsizetype budgetBytes = 512 * 1024;

struct Entry {
    Key key;
    QPointF fraction;
    QPoint offset; // of the image from the whole pixel at `place`
    QImage image;
};

struct Cache {
    std::list<Entry> entries; // most recently used first
    qsizetype bytes = 0;
};

// Per thread: widgets paint on the GUI thread, renderers on theirs.
Cache& cache() {
    thread_local Cache instance;
    return instance;
}

bool cacheable(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           painter.deviceTransform().type() <= QTransform::TxTranslate && painter.opacity() == 1 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

} // namespace

void paint(QPainter& painter, const Key& key, QPointF place, const QRectF& bounds,
           const std::function<void(QPainter&)>& draw) {
    if (!cacheable(painter)) {
        draw(painter);
        return;
    }
    const QPointF shift(painter.deviceTransform().dx(), painter.deviceTransform().dy());
    const QPointF devicePlace = place + shift;
    const QPoint whole(int(std::floor(devicePlace.x())), int(std::floor(devicePlace.y())));
    const QPointF fraction = devicePlace - QPointF(whole);

    Cache& store = cache();
    auto found = std::find_if(store.entries.begin(), store.entries.end(), [&](const Entry& entry) {
        return entry.key == key && entry.fraction == fraction;
    });
    if (found == store.entries.end()) {
        const QRectF deviceBounds = bounds.translated(shift);
        const QPoint corner(int(std::floor(deviceBounds.left())) - 1,
                            int(std::floor(deviceBounds.top())) - 1);
        const QSize size(int(std::ceil(deviceBounds.right())) + 1 - corner.x(),
                         int(std::ceil(deviceBounds.bottom())) + 1 - corner.y());
        const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
        if (size.isEmpty() || bytes > budgetBytes / 2) {
            draw(painter);
            return;
        }
        Entry entry{key, fraction, corner - whole,
                    QImage(size, QImage::Format_ARGB32_Premultiplied)};
        entry.image.fill(Qt::transparent);
        {
            // The shape's device coordinates less the image's corner: the
            // same subpixel position as on the device.
            QPainter into(&entry.image);
            into.translate(shift - QPointF(corner));
            draw(into);
        }
        store.bytes += bytes;
        store.entries.push_front(std::move(entry));
        while (store.bytes > budgetBytes && store.entries.size() > 1) {
            const QImage& oldest = store.entries.back().image;
            store.bytes -= qsizetype(oldest.width()) * oldest.height() * 4;
            store.entries.pop_back();
        }
        found = store.entries.begin();
    } else if (found != store.entries.begin()) {
        store.entries.splice(store.entries.begin(), store.entries, found);
        found = store.entries.begin();
    }
    const QPoint target = whole + found->offset;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(target) - shift, found->image);
    painter.restore();
}

void clear() {
    cache().entries.clear();
    cache().bytes = 0;
}

} // namespace tovrin::SurfaceImageCache
