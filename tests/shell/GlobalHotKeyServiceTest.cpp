/*
 * Checks how the service ties a system-wide key to one callback, with a scripted key in place of
 * the real grab. A press only takes effect when the event loop runs, so the tests call
 * processEvents before they look at the recorded calls.
 */
#include "shell/GlobalHotKeyService.hpp"

#include "platform/testing/ScriptedGlobalHotKey.hpp"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

class GlobalHotKeyServiceTest : public ::testing::Test {
protected:
    GlobalHotKeyServiceTest() {
        auto scripted = std::make_unique<testing::ScriptedGlobalHotKey>();
        // The service owns the key from here on; this pointer is kept to script it.
        key = scripted.get();
        service = std::make_unique<GlobalHotKeyService>(std::move(scripted));
    }

    testing::ScriptedGlobalHotKey* key;
    std::unique_ptr<GlobalHotKeyService> service;
    std::vector<std::string> calls;
};

TEST_F(GlobalHotKeyServiceTest, APressRunsTheNewestCallbackFromTheEventLoop) {
    service->registerHotKey([&] { calls.push_back("first"); });
    service->registerHotKey([&] { calls.push_back("second"); });
    // Registering again grabs anew and replaces the callback, so one press runs "second" alone.
    EXPECT_EQ(key->grabCount(), 2);
    EXPECT_TRUE(key->isGrabbed());

    key->press();
    EXPECT_TRUE(calls.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(GlobalHotKeyServiceTest, UnregisteringStopsPressesAndRegisteringAgainWorks) {
    service->registerHotKey([&] { calls.push_back("press"); });
    service->unregisterHotKey();
    // Unregistering twice is allowed.
    service->unregisterHotKey();
    EXPECT_FALSE(service->isRegistered());
    key->press();
    // Without this, a press still waiting in the queue would go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.empty());

    service->registerHotKey([&] { calls.push_back("again"); });
    key->press();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
}

TEST_F(GlobalHotKeyServiceTest, ARefusedGrabLeavesNothingRegistered) {
    // Set before registering, as the grab is tried during that call.
    key->setAnswer({HotKeyGrab::Outcome::unavailable, "wayland"});
    const HotKeyGrab grab = service->registerHotKey([&] { calls.push_back("press"); });
    EXPECT_EQ(grab.outcome, HotKeyGrab::Outcome::unavailable);
    EXPECT_FALSE(service->isRegistered());
    EXPECT_EQ(service->lastGrab(), grab);
}

} // namespace
} // namespace tovrin
