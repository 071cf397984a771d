#include "platform/PolkitDeviceOwnerAuthenticator.hpp"

#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>
#include <systemd/sd-bus.h>

namespace tovrin {
namespace {

constexpr const char* polkitService = "org.freedesktop.PolicyKit1";
constexpr const char* polkitPath = "/org/freedesktop/PolicyKit1/Authority";
constexpr const char* polkitInterface = "org.freedesktop.PolicyKit1.Authority";
// CheckAuthorization flag: let polkit ask the session's authentication agent.
constexpr std::uint32_t allowUserInteraction = 1;
// sd-bus reads the largest value as "wait for ever": the owner may take as
// long as they like to answer the prompt.
constexpr std::uint64_t noTimeout = UINT64_MAX;

struct Bus {
    sd_bus* bus = nullptr;
    ~Bus() { sd_bus_flush_close_unref(bus); }
};

struct Message {
    sd_bus_message* message = nullptr;
    ~Message() { sd_bus_message_unref(message); }
};

struct BusError {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~BusError() { sd_bus_error_free(&error); }

    bool serviceMissing() const {
        return sd_bus_error_has_names(&error, SD_BUS_ERROR_SERVICE_UNKNOWN,
                                      SD_BUS_ERROR_NAME_HAS_NO_OWNER);
    }
    std::string text(int result) const {
        if (error.message != nullptr) {
            return error.message;
        }
        return std::error_code(-result, std::system_category()).message();
    }
};

using Outcome = OwnerCheckOutcome;

// Opens a private connection to the system bus; false when there is none.
bool openSystemBus(Bus& bus) {
    return sd_bus_open_system(&bus.bus) >= 0;
}

// Reads the ids out of EnumerateActions' a(ssssssuuua{ss}) until `actionId`.
bool listsAction(sd_bus_message* reply, const std::string& actionId) {
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "(ssssssuuua{ss})") < 0) {
        return false;
    }
    while (sd_bus_message_enter_container(reply, SD_BUS_TYPE_STRUCT, "ssssssuuua{ss}") > 0) {
        const char* id = nullptr;
        if (sd_bus_message_read(reply, "s", &id) < 0) {
            return false;
        }
        if (id != nullptr && actionId == id) {
            return true;
        }
        if (sd_bus_message_skip(reply, "sssssuuua{ss}") < 0 ||
            sd_bus_message_exit_container(reply) < 0) {
            return false;
        }
    }
    return false;
}

struct AuthorizationResult {
    bool authorized = false;
    bool challenge = false;
    bool dismissed = false;
};

// CheckAuthorization answers (bba{ss}): authorized, challenge, details.
std::optional<AuthorizationResult> readAuthorizationResult(sd_bus_message* reply) {
    AuthorizationResult result;
    int authorized = 0;
    int challenge = 0;
    if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_STRUCT, "bba{ss}") < 0 ||
        sd_bus_message_read(reply, "bb", &authorized, &challenge) < 0 ||
        sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "{ss}") < 0) {
        return std::nullopt;
    }
    result.authorized = authorized != 0;
    result.challenge = challenge != 0;
    const char* key = nullptr;
    const char* value = nullptr;
    int read = 0;
    while ((read = sd_bus_message_read(reply, "{ss}", &key, &value)) > 0) {
        // polkit marks a dialog the user closed with any non-empty value.
        if (std::strcmp(key, "polkit.dismissed") == 0 && value[0] != '\0') {
            result.dismissed = true;
        }
    }
    if (read < 0) {
        return std::nullopt;
    }
    return result;
}

} // namespace

std::string_view ownerCheckActionId(OwnerCheckPurpose purpose) {
    switch (purpose) {
    case OwnerCheckPurpose::unlockPanel:
        return "io.tovrin.Tovrin.unlock-panel";
    case OwnerCheckPurpose::revealSecret:
        return "io.tovrin.Tovrin.reveal-secret";
    case OwnerCheckPurpose::exportData:
        return "io.tovrin.Tovrin.export-data";
    case OwnerCheckPurpose::disableLock:
        return "io.tovrin.Tovrin.disable-lock";
    case OwnerCheckPurpose::changeSyncDestination:
        return "io.tovrin.Tovrin.change-sync-destination";
    }
    return {};
}

DeviceOwnerAvailability PolkitDeviceOwnerAuthenticator::canEvaluate(OwnerCheckPurpose purpose) {
    const std::string actionId(ownerCheckActionId(purpose));
    Bus bus;
    if (!openSystemBus(bus)) {
        return {false, {Outcome::noPolkitService, {}}};
    }
    BusError error;
    Message reply;
    const int result =
        sd_bus_call_method(bus.bus, polkitService, polkitPath, polkitInterface, "EnumerateActions",
                           &error.error, &reply.message, "s", "");
    if (result < 0) {
        if (error.serviceMissing()) {
            return {false, {Outcome::noPolkitService, {}}};
        }
        return {false, {Outcome::failed, error.text(result)}};
    }
    if (!listsAction(reply.message, actionId)) {
        return {false, {Outcome::actionNotInstalled, {}}};
    }
    return {true, {}};
}

DeviceOwnerVerdict PolkitDeviceOwnerAuthenticator::evaluate(OwnerCheckPurpose purpose) {
    const std::string actionId(ownerCheckActionId(purpose));
    Bus bus;
    if (!openSystemBus(bus)) {
        return {Outcome::noPolkitService, {}};
    }
    // The subject is this connection itself: polkit resolves it to our process
    // and session without the start-time races of a pid subject.
    const char* uniqueName = nullptr;
    Message call;
    if (sd_bus_get_unique_name(bus.bus, &uniqueName) < 0 ||
        sd_bus_message_new_method_call(bus.bus, &call.message, polkitService, polkitPath,
                                       polkitInterface, "CheckAuthorization") < 0 ||
        sd_bus_message_append(call.message, "(sa{sv})", "system-bus-name", 1, "name", "s",
                              uniqueName) < 0 ||
        // No details: polkit refuses them from callers that are neither root
        // nor the action's owner. The prompt's words are the action's message.
        sd_bus_message_append(call.message, "sa{ss}us", actionId.c_str(), 0, allowUserInteraction,
                              "") < 0) {
        return {Outcome::failed, "cannot build the CheckAuthorization request"};
    }

    BusError error;
    Message reply;
    const int result = sd_bus_call(bus.bus, call.message, noTimeout, &error.error, &reply.message);
    if (result < 0) {
        if (error.serviceMissing()) {
            return {Outcome::noPolkitService, {}};
        }
        if (sd_bus_error_has_name(&error.error, "org.freedesktop.PolicyKit1.Error.Failed") &&
            error.error.message != nullptr &&
            std::strstr(error.error.message, "is not registered") != nullptr) {
            return {Outcome::actionNotInstalled, {}};
        }
        return {Outcome::failed, error.text(result)};
    }
    const auto answer = readAuthorizationResult(reply.message);
    if (!answer) {
        return {Outcome::failed, "unreadable answer from polkit"};
    }
    if (answer->authorized) {
        return {Outcome::approved, {}};
    }
    if (answer->dismissed) {
        return {Outcome::dismissed, {}};
    }
    // With interaction allowed, a challenge left open means polkit found no
    // authentication agent to ask.
    if (answer->challenge) {
        return {Outcome::noAgent, {}};
    }
    return {Outcome::refused, {}};
}

} // namespace tovrin
