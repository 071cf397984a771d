#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tovrin::testing {

// Points this process's "system bus" somewhere else while it lives: sd-bus
// reads DBUS_SYSTEM_BUS_ADDRESS whenever a connection is opened.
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
    SystemBusAddress(const SystemBusAddress&) = delete;
    SystemBusAddress& operator=(const SystemBusAddress&) = delete;

private:
    std::optional<std::string> previous_;
};

} // namespace tovrin::testing
