#pragma once

#include "state/CopyTarget.hpp"

#include <QObject>
#include <map>

namespace tovrin {

class MotionAnimation;

// How far each revealed strip of the panel's rows has come in, by the row's
// key: 1 while it is shown, 0 when it is
// gone, in between while it eases in (0.14 s) or out (0.12 s). The rows grow
// and fade their strip by it.
class RevealTransitions : public QObject {
    Q_OBJECT
public:
    static constexpr int showMs = 140;
    static constexpr int hideMs = 120;

    explicit RevealTransitions(QObject* parent = nullptr);

    qreal shown(const RowKey& row) const;
    void show(const RowKey& row);
    void hide(const RowKey& row);
    // Every strip gone at once, without a transition.
    void clear();
    // Every running transition at its end.
    void finish();

signals:
    void changed(const tovrin::RowKey& row);

private:
    struct Entry {
        qreal shown = 0;
        MotionAnimation* animation = nullptr;
    };

    void move(const RowKey& row, qreal goal, int durationMs);

    std::map<RowKey, Entry> entries_;
};

} // namespace tovrin
