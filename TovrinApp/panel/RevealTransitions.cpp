/*
 * Animates a shown fraction for each row key and emits changed at every step. show() and hide()
 * both go through move(), which creates an entry on first use; its value callback stores the
 * fraction and drops the entry once the strip has eased out. A key without an entry counts as 0.
 */
#include "panel/RevealTransitions.hpp"

#include "DesignSystem/MotionAnimation.hpp"

#include <vector>

namespace tovrin {

RevealTransitions::RevealTransitions(QObject* parent) : QObject(parent) {}

qreal RevealTransitions::shown(const RowKey& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.shown;
}

void RevealTransitions::show(const RowKey& key) {
    move(key, 1, showMs);
}

void RevealTransitions::hide(const RowKey& key) {
    if (entries_.contains(key)) {
        move(key, 0, hideMs);
    }
}

// Starts from the fraction reached so far: a strip hidden at 0.4 runs from 0.4 to 0 over the full
// 120 ms, without a jump.
void RevealTransitions::move(const RowKey& key, qreal goal, int durationMs) {
    Entry& entry = entries_[key];
    if (!entry.animation) {
        entry.animation = new MotionAnimation(this);
        connect(entry.animation, &QVariantAnimation::valueChanged, this,
                [this, key](const QVariant& value) {
                    const auto it = entries_.find(key);
                    if (it == entries_.end()) {
                        return;
                    }
                    it->second.shown = value.toReal();
                    // Only a strip that has gone out is dropped, not one
                    // that starts its way in from 0.
                    if (it->second.shown <= 0 && it->second.animation->target().toReal() <= 0) {
                        // A hidden strip keeps nothing behind.
                        it->second.animation->deleteLater();
                        entries_.erase(it);
                    }
                    emit changed(key);
                });
    }
    entry.animation->animate(entry.shown, goal, Motion::easeOut(durationMs));
}

void RevealTransitions::clear() {
    std::map<RowKey, Entry> gone;
    // Swapped out first, so shown() already gives 0 to the slots of changed and they cannot
    // disturb this loop.
    gone.swap(entries_);
    for (auto& [key, entry] : gone) {
        entry.animation->stop();
        entry.animation->deleteLater();
        emit changed(key);
    }
}

void RevealTransitions::finish() {
    // Finishing a strip on its way out can erase its entry, so the pointers are collected before.
    std::vector<MotionAnimation*> running;
    for (auto& [key, entry] : entries_) {
        running.push_back(entry.animation);
    }
    for (MotionAnimation* animation : running) {
        animation->finish();
    }
}

} // namespace tovrin
