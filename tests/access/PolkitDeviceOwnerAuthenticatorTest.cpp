#include "platform/PolkitDeviceOwnerAuthenticator.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tovrin {
namespace {

using Outcome = DeviceOwnerVerdict::Outcome;

// Points the "system bus" of this process somewhere else for one test.
class SystemBusAddress {
public:
    explicit SystemBusAddress(const std::string& address) {
        if (const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) {
            previous_ = old;
        }
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    }
    ~SystemBusAddress() {
        if (previous_) {
            setenv("DBUS_SYSTEM_BUS_ADDRESS", previous_->c_str(), 1);
        } else {
            unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        }
    }

private:
    std::optional<std::string> previous_;
};

TEST(PolkitDeviceOwnerAuthenticatorTest, NoSystemBusCannotEvaluate) {
    const SystemBusAddress bus("unix:path=/nonexistent/tovrin-test-bus");
    PolkitDeviceOwnerAuthenticator authenticator;
    const DeviceOwnerAvailability availability = authenticator.canEvaluate();
    EXPECT_FALSE(availability.canEvaluate);
    ASSERT_TRUE(availability.description);
    EXPECT_EQ(availability.description->rfind("无法连接系统总线：", 0), 0u);
    EXPECT_EQ(authenticator.evaluate("test").outcome, Outcome::unavailable);
}

} // namespace
} // namespace tovrin
