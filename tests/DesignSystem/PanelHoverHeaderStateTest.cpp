/*
 * Walks one hover state through a sequence of hover-ins, hover-outs and clears, checking after
 * each step the control it holds and how many changes it has published. A hover-out counts only if
 * it names the control now held, so events arriving out of order do no harm.
 */
#include "DesignSystem/PanelHoverHeaderState.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tovrin;

TEST(PanelHoverHeaderStateTest, ALateHoverOutNeverClearsALaterControlAndOnlyChangesPublish) {
    PanelHoverHeaderState state;
    QSignalSpy published(&state, &PanelHoverHeaderState::hoveredControlIdChanged);
    EXPECT_EQ(state.hoveredControlId(), std::nullopt);

    struct Step {
        const char* action;
        const char* id;
        std::optional<QString> expected;
        int publishedSoFar;
    };
    // The steps share one state, so their order matters and the counts are running totals; a
    // repeated step leaves its total unchanged.
    const Step steps[] = {
        {"in", "refresh", QString("refresh"), 1},
        {"in", "refresh", QString("refresh"), 1}, // moving within the control
        {"in", "settings", QString("settings"), 2},
        {"out", "refresh", QString("settings"), 2}, // the late hover-out of the first
        {"out", "settings", std::nullopt, 3},
        {"out", "settings", std::nullopt, 3},
        {"in", "ai-cmd", QString("ai-cmd"), 4},
        {"clear", "", std::nullopt, 5},
        {"clear", "", std::nullopt, 5},
    };
    for (const Step& step : steps) {
        const QString id = QString::fromLatin1(step.id);
        // Compared as a string_view because comparing two char pointers would compare addresses,
        // not text.
        if (std::string_view(step.action) == "clear") {
            state.clearHover();
        } else {
            state.setHover(id, std::string_view(step.action) == "in");
        }
        EXPECT_EQ(state.hoveredControlId(), step.expected) << step.action << " " << step.id;
        EXPECT_EQ(published.count(), step.publishedSoFar) << step.action << " " << step.id;
    }
}
