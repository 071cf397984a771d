/*
 * Checks the motion curves as mathematics and then as played by MotionAnimation. The springs are
 * held against their differential equation and their known peak, so the closed form is not
 * compared with a copy of itself. The animation tests move the clock by seeking instead of
 * waiting, and count value changes to tell an instant motion from a running one. Reduced motion is
 * a setting shared by the whole process, so the test that turns it on has to turn it off again.
 */
#include "DesignSystem/Motion.hpp"

#include "DesignSystem/MotionAnimation.hpp"
#include "support/app/MotionSeek.hpp"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

// The response is the undamped period in seconds, since the angular frequency is 2 pi / response:
// 0.2 gives about 31.4 per second. Below a damping of 1 the spring overshoots, at 1 and above it
// does not.
struct Spring {
    qreal response;
    qreal damping;
};

// Every spring the interface uses, and the two limits of the closed form.
constexpr Spring springs[] = {
    {0.2, 0.76},  {0.16, 0.78}, {0.24, 0.84}, {0.22, 0.85}, {0.2, 0.85},
    {0.22, 0.84}, {0.22, 0.82}, {0.2, 1.0},   {0.2, 1.3},
};

// A released spring obeys x'' + 2 z w x' + w^2 (x - 1) = 0 from rest at 0;
// the closed form is checked against the equation itself, by differences.
TEST(MotionTest, TheSpringSolvesTheDampedSpringEquationFromRest) {
    // The step of the differences: small beside the springs' periods, yet large enough that
    // dividing by its square does not blow rounding errors up past the tolerance.
    const qreal h = 1e-4;
    for (const Spring& s : springs) {
        SCOPED_TRACE(::testing::Message() << s.response << "/" << s.damping);
        const auto x = [&](qreal t) { return Motion::springValue(t, s.response, s.damping); };
        const qreal omega = 2 * M_PI / s.response;
        EXPECT_EQ(x(0), 0);
        // From rest the spring starts like w^2 t^2 / 2: no speed of its own.
        EXPECT_NEAR(x(h), omega * omega * h * h / 2, omega * omega * h * h / 10)
            << "released at rest";
        for (const qreal t : {0.01, 0.05, 0.1, 0.2, 0.4}) {
            const qreal velocity = (x(t + h) - x(t - h)) / (2 * h);
            const qreal acceleration = (x(t + h) - 2 * x(t) + x(t - h)) / (h * h);
            const qreal residual =
                acceleration + 2 * s.damping * omega * velocity + omega * omega * (x(t) - 1);
            // Divided by omega squared, the residual is in units of the distance travelled, so one
            // tolerance fits stiff and soft springs alike.
            EXPECT_NEAR(residual / (omega * omega), 0, 1e-3) << t;
        }
        // The settle time is the moment from which the spring stays within a thousandth of its
        // end; later times are tried too, because a spring still swinging could merely be passing
        // through 1.
        const qreal settle = Motion::springSettleSeconds(s.response, s.damping);
        for (const qreal after : {1.0, 1.3, 2.0}) {
            EXPECT_NEAR(x(settle * after), 1, 1e-3) << after;
        }
    }
}

TEST(MotionTest, AnUnderdampedSpringOvershootsByItsDampingsPeak) {
    for (const Spring& s : springs) {
        // A damping of 1 or more has no peak, and the square roots below would be of zero or a
        // negative number.
        if (s.damping >= 1) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << s.response << "/" << s.damping);
        const qreal omega = 2 * M_PI / s.response;
        // The peak comes after half a damped period. For 0.2/0.76 the root is about 0.65, which
        // puts the peak at about 0.154 s with a value of about 1.025.
        const qreal peakTime = M_PI / (omega * std::sqrt(1 - s.damping * s.damping));
        const qreal overshoot = std::exp(-s.damping * M_PI / std::sqrt(1 - s.damping * s.damping));
        EXPECT_NEAR(Motion::springValue(peakTime, s.response, s.damping), 1 + overshoot, 1e-9);
    }
}

int settleMs(Spring s) {
    return qRound(Motion::springSettleSeconds(s.response, s.damping) * 1000);
}

TEST(MotionTest, EachMotionRunsFromStartThroughItsMiddleToItsEnd) {
    struct Case {
        const char* name;
        Motion motion;
        int durationMs;
        // The share of the way at half the duration.
        qreal middle;
    };
    const Spring bar{0.22, 0.82};
    const Spring page{0.24, 0.84};
    // For the ease-out, half the time is reached at curve parameter t = 0.6257, where the progress
    // 3t^2 - 2t^3 is 0.6846. The springs' middles come from springValue, so those cases check the
    // playing and not the formula.
    const Case cases[] = {
        // cubic-bezier(0, 0, 0.58, 1) at half its time.
        {"ease-out 0.14 s", Motion::easeOut(140), 140, 0.6846},
        {"ease-out 0.09 s", Motion::easeOut(90), 90, 0.6846},
        {"spring 0.22/0.82", Motion::spring(bar.response, bar.damping), settleMs(bar),
         Motion::springValue(settleMs(bar) / 2 / 1000.0, bar.response, bar.damping)},
        {"spring 0.24/0.84", Motion::spring(page.response, page.damping), settleMs(page),
         Motion::springValue(settleMs(page) / 2 / 1000.0, page.response, page.damping)},
        {"instant", Motion::instant(), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotionAnimation animation;
        QSignalSpy values(&animation, &QVariantAnimation::valueChanged);
        animation.animate(10.0, 20.0, c.motion);
        // An instant motion reports its end value once and never runs, so there is nothing to seek
        // through.
        if (c.durationMs == 0) {
            ASSERT_EQ(values.count(), 1);
            EXPECT_EQ(values.last().at(0).toReal(), 20.0);
            EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
            continue;
        }
        EXPECT_EQ(animation.duration(), c.durationMs);
        EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
        testing::seekMotions(animation, 0);
        EXPECT_NEAR(animation.currentValue().toReal(), 10.0, 1e-9);
        // Halved in whole milliseconds, as in the springs' middles above, so both mean the same
        // instant when the duration is odd. For the ease-out the value here is 16.846.
        testing::seekMotions(animation, c.durationMs / 2);
        EXPECT_NEAR(animation.currentValue().toReal(), 10.0 + 10.0 * c.middle, 0.01);
        testing::seekMotions(animation, c.durationMs);
        // Exact even for a spring, whose curve is only within a thousandth of 1 by then: the
        // animation must land on the end value itself.
        EXPECT_EQ(animation.currentValue().toReal(), 20.0);
        EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
    }
}

TEST(MotionTest, ReducedMotionMakesEveryMotionInstant) {
    Motion::setReduced(true);
    for (const Motion& motion : {Motion::easeOut(120), Motion::spring(0.2, 0.85)}) {
        EXPECT_EQ(motion.durationMs(), 0);
        MotionAnimation animation;
        QSignalSpy values(&animation, &QVariantAnimation::valueChanged);
        animation.animate(0.0, 1.0, motion);
        ASSERT_EQ(values.count(), 1);
        EXPECT_EQ(values.last().at(0).toReal(), 1.0);
        EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
    }
    // Left on, this would make the motions of later tests in the process instant.
    Motion::setReduced(false);
    EXPECT_GT(Motion::easeOut(120).durationMs(), 0);
}

} // namespace
} // namespace tovrin
