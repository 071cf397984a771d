/*
 * Freezes the motion animations of an object tree at a chosen time.
 */
#include "support/app/MotionSeek.hpp"

#include "DesignSystem/MotionAnimation.hpp"

namespace tovrin::testing {

void seekMotions(QObject& root, int ms) {
    // The search covers all descendants but not `root` itself, hence the prepend below.
    QList<MotionAnimation*> animations = root.findChildren<MotionAnimation*>();
    if (auto* self = qobject_cast<MotionAnimation*>(&root)) {
        animations.prepend(self);
    }
    for (MotionAnimation* animation : animations) {
        if (animation->state() == QAbstractAnimation::Stopped) {
            continue;
        }
        // Paused first so that real time cannot move it on; a paused animation still counts as
        // running for the next seek.
        animation->pause();
        animation->setCurrentTime(ms);
    }
}

} // namespace tovrin::testing
