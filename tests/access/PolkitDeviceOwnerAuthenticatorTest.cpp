/*
 * Runs PolkitDeviceOwnerAuthenticator against a private message bus instead of the machine's own.
 * PrivateBus starts the daemon, SystemBusAddress is given its address, and FakePolkit takes
 * polkit's name there and answers from a PolkitScript. That script carries data both ways: the
 * test sets the answer, and the fake writes down what it was asked. The order matters: the bus
 * must be listening before anything connects, and the fake must own its name before the
 * authenticator calls. The first two tests leave out the bus or the fake to see the service
 * reported as missing.
 */
#include "platform/PolkitDeviceOwnerAuthenticator.hpp"

#include "support/SystemBusAddress.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using Outcome = OwnerCheckOutcome;
using testing::SystemBusAddress;

// A private dbus-daemon on a socket in a temporary directory, stopped by its
// PID.
class PrivateBus {
public:
    PrivateBus() {
        char pattern[] = "/tmp/tovrin-bus-XXXXXX";
        // mkdtemp replaces the X characters in the array itself, so the pattern has to be
        // writable.
        directory_ = ::mkdtemp(pattern);
        const fs::path config = directory_ / "bus.conf";
        address_ = "unix:path=" + (directory_ / "socket").string();
        std::ofstream(config) << "<busconfig><type>system</type><listen>" << address_
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow user=\"*\"/><allow own=\"*\"/>"
                                 "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                 "</policy></busconfig>";
        // Carries the daemon's standard output to the parent. If no pipe can be made, pid_ stays
        // -1 and started_ false, so the destructor has no process to stop.
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        // The child sends its output into the pipe, where --print-address=1 writes. If dbus-daemon
        // cannot be run, the child exits with 127 and prints no address.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(ready[1], STDOUT_FILENO);
            ::execlp("dbus-daemon", "dbus-daemon", "--nofork", "--nopidfile", "--print-address=1",
                     ("--config-file=" + config.string()).c_str(), nullptr);
            ::_exit(127);
        }
        ::close(ready[1]);
        // The daemon prints its address once it listens.
        char buffer[512];
        // Blocks until the daemon prints or the last write end closes. The parent has closed its
        // own copy, so a child that exits early gives 0 here, and started_ stays false, rather
        // than a wait without end.
        const ssize_t read = ::read(ready[0], buffer, sizeof buffer);
        ::close(ready[0]);
        started_ = read > 0;
    }
    ~PrivateBus() {
        // The guard matters, as kill with -1 would signal every process this user may signal. The
        // daemon is reaped before its directory goes.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(directory_);
    }
    bool started() const { return started_; }
    const std::string& address() const { return address_; }

private:
    fs::path directory_;
    std::string address_;
    pid_t pid_ = -1;
    bool started_ = false;
};

// What the stand-in polkit answers and what it was asked.
struct PolkitScript {
    // From here to replyWithError: the answer, set by the test. An error reply takes precedence
    // over dismissed.
    std::vector<std::string> actions = {};
    bool authorized = false;
    bool challenge = false;
    bool dismissed = false;
    bool replyWithError = false;

    // From here on: what the last CheckAuthorization call contained, written on the fake's thread
    // before it replies.
    std::string subjectKind = {};
    std::string subjectName = {};
    std::string sender = {};
    std::string actionId = {};
    int detailCount = 0;
    std::uint32_t flags = 0;
};

// Plays org.freedesktop.PolicyKit1 on the private bus, speaking the real
// method signatures, on its own thread.
class FakePolkit {
public:
    // The object is registered before the name is requested, so whoever sees the name finds the
    // methods there. On a failure no thread starts and ready() stays false, which the tests assert
    // on.
    explicit FakePolkit(PolkitScript& script) : script_(script) {
        if (sd_bus_open_system(&bus_) < 0 ||
            sd_bus_add_object_vtable(bus_, nullptr, "/org/freedesktop/PolicyKit1/Authority",
                                     "org.freedesktop.PolicyKit1.Authority", vtable, this) < 0 ||
            sd_bus_request_name(bus_, "org.freedesktop.PolicyKit1", 0) < 0) {
            return;
        }
        ready_ = true;
        thread_ = std::thread([this] {
            while (!stop_) {
                // A positive result means there may be more to handle at once. Otherwise the loop
                // sleeps for up to 50,000 microseconds, which also bounds how long stop_ can go
                // unnoticed while idle.
                if (sd_bus_process(bus_, nullptr) <= 0) {
                    sd_bus_wait(bus_, 50'000);
                }
            }
        });
    }
    ~FakePolkit() {
        // The thread must have ended before the connection is closed, because its loop uses bus_.
        // It is not joinable if the constructor gave up early.
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        sd_bus_flush_close_unref(bus_);
    }
    bool ready() const { return ready_; }

private:
    static int enumerateActions(sd_bus_message* call, void* self, sd_bus_error*) {
        auto& script = static_cast<FakePolkit*>(self)->script_;
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(call, &reply);
        // The array is opened by hand since its length follows script.actions. Each element holds
        // six strings, three unsigned numbers and a dictionary.
        sd_bus_message_open_container(reply, 'a', "(ssssssuuua{ss})");
        for (const std::string& id : script.actions) {
            // The 1 after the three numbers is the count of dictionary entries, so one key and
            // value pair follows it.
            sd_bus_message_append(reply, "(ssssssuuua{ss})", id.c_str(), "description", "message",
                                  "vendor", "", "", 2u, 2u, 2u, 1, "key", "value");
        }
        sd_bus_message_close_container(reply);
        // With a null bus, sd-bus sends on the connection the message belongs to. The reference
        // held here is still dropped afterwards.
        const int result = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return result;
    }

    static int checkAuthorization(sd_bus_message* call, void* self, sd_bus_error* error) {
        auto& script = static_cast<FakePolkit*>(self)->script_;
        const char* kind = nullptr;
        const char* key = nullptr;
        const char* name = nullptr;
        const char* action = nullptr;
        const char* detailKey = nullptr;
        const char* detailValue = nullptr;
        const char* cancellation = nullptr;
        // Reads the subject: its kind, then a dictionary of exactly one entry whose variant holds
        // a string. The pointers refer to memory inside the message, so the values are copied into
        // the script below.
        sd_bus_message_read(call, "(sa{sv})", &kind, 1, &key, "s", &name);
        sd_bus_message_read(call, "s", &action);
        script.detailCount = 0;
        sd_bus_message_enter_container(call, 'a', "{ss}");
        // The read gives 0 at the end of the array, so an empty dictionary leaves the count at 0.
        while (sd_bus_message_read(call, "{ss}", &detailKey, &detailValue) > 0) {
            ++script.detailCount;
        }
        sd_bus_message_exit_container(call);
        sd_bus_message_read(call, "us", &script.flags, &cancellation);
        script.subjectKind = kind ? kind : "";
        script.subjectName = name ? name : "";
        script.sender = sd_bus_message_get_sender(call);
        script.actionId = action ? action : "";
        // Checked after the request is recorded, so the test can examine the question in the error
        // case too. sd_bus_error_set returns a negative value, which makes sd-bus send the error
        // as the reply.
        if (script.replyWithError) {
            return sd_bus_error_set(error, "org.freedesktop.PolicyKit1.Error.Failed",
                                    "Action io.tovrin.Tovrin.unlock-panel is not registered");
        }
        if (script.dismissed) {
            // The 1 counts the dictionary entries; the reply further down passes 0 there for an
            // empty dictionary.
            return sd_bus_reply_method_return(call, "(bba{ss})", script.authorized,
                                              script.challenge, 1, "polkit.dismissed", "true");
        }
        return sd_bus_reply_method_return(call, "(bba{ss})", script.authorized, script.challenge,
                                          0);
    }

    static constexpr sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("EnumerateActions", "s", "a(ssssssuuua{ss})", enumerateActions, 0),
        SD_BUS_METHOD("CheckAuthorization", "(sa{sv})sa{ss}us", "(bba{ss})", checkAuthorization, 0),
        SD_BUS_VTABLE_END};

    // A reference, so changes the test makes later show in the next reply. The script must outlive
    // the fake and is therefore declared before it.
    PolkitScript& script_;
    sd_bus* bus_ = nullptr;
    bool ready_ = false;
    // Set by the test's thread and read by the fake's.
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

constexpr auto purpose = OwnerCheckPurpose::unlockPanel;
const std::string action(ownerCheckActionId(purpose));

TEST(PolkitDeviceOwnerAuthenticatorTest, NoSystemBusCannotEvaluate) {
    // No socket exists at this path, so connecting itself fails. The outcome must be the same as
    // for a bus that lacks polkit.
    const SystemBusAddress bus("unix:path=/nonexistent/tovrin-test-bus");
    PolkitDeviceOwnerAuthenticator authenticator;
    EXPECT_EQ(authenticator.canEvaluate(purpose),
              (DeviceOwnerAvailability{false, {Outcome::noPolkitService, {}}}));
    EXPECT_EQ(authenticator.evaluate(purpose).outcome, Outcome::noPolkitService);
}

TEST(PolkitDeviceOwnerAuthenticatorTest, BusWithoutPolkitCannotEvaluate) {
    const PrivateBus bus;
    ASSERT_TRUE(bus.started());
    const SystemBusAddress address(bus.address());
    PolkitDeviceOwnerAuthenticator authenticator;
    EXPECT_EQ(authenticator.canEvaluate(purpose),
              (DeviceOwnerAvailability{false, {Outcome::noPolkitService, {}}}));
    EXPECT_EQ(authenticator.evaluate(purpose), (DeviceOwnerVerdict{Outcome::noPolkitService, {}}));
}

TEST(PolkitDeviceOwnerAuthenticatorTest, ActionMustBeInstalled) {
    const PrivateBus bus;
    ASSERT_TRUE(bus.started());
    const SystemBusAddress address(bus.address());
    PolkitScript script{.actions = {"org.example.other"}};
    // Declared last and so destroyed first: the fake leaves the bus before the daemon is stopped.
    const FakePolkit polkit(script);
    ASSERT_TRUE(polkit.ready());
    EXPECT_EQ(PolkitDeviceOwnerAuthenticator().canEvaluate(purpose),
              (DeviceOwnerAvailability{false, {Outcome::actionNotInstalled, {}}}));
    // The running fake now lists both actions. A new authenticator must find the wanted one even
    // though it is not the first.
    script.actions.push_back(action);
    EXPECT_EQ(PolkitDeviceOwnerAuthenticator().canEvaluate(purpose),
              (DeviceOwnerAvailability{true, {}}));
}

TEST(PolkitDeviceOwnerAuthenticatorTest, AsksForItselfAndReadsTheAnswer) {
    const PrivateBus bus;
    ASSERT_TRUE(bus.started());
    const SystemBusAddress address(bus.address());

    struct Case {
        const char* name;
        bool authorized, challenge, dismissed, error;
        DeviceOwnerVerdict expected;
    };
    // The dismissed and "not authorized" rows both have authorized false; only the
    // polkit.dismissed detail in the reply tells them apart. An open challenge means that
    // authentication was needed but nobody could ask for it.
    const Case cases[] = {
        {"authorized", true, false, false, false, {Outcome::approved, {}}},
        {"dismissed", false, false, true, false, {Outcome::dismissed, {}}},
        {"not authorized", false, false, false, false, {Outcome::refused, {}}},
        {"challenge left open: no agent", false, true, false, false, {Outcome::noAgent, {}}},
        {"action unknown to polkit", false, false, false, true, {Outcome::actionNotInstalled, {}}},
    };
    for (const Case& c : cases) {
        PolkitScript script{.actions = {action},
                            .authorized = c.authorized,
                            .challenge = c.challenge,
                            .dismissed = c.dismissed,
                            .replyWithError = c.error};
        // The name is requested without queueing or replacing, so this relies on the previous
        // case's fake having closed its connection at the end of the loop body.
        const FakePolkit polkit(script);
        ASSERT_TRUE(polkit.ready());
        EXPECT_EQ(PolkitDeviceOwnerAuthenticator().evaluate(purpose), c.expected) << c.name;
        EXPECT_EQ(script.subjectKind, "system-bus-name") << c.name;
        // The sender is the caller's unique name as the bus reports it, so equality shows that the
        // authenticator asked about its own connection.
        EXPECT_EQ(script.subjectName, script.sender) << c.name;
        EXPECT_EQ(script.actionId, action) << c.name;
        // polkit refuses details from callers that are not root.
        EXPECT_EQ(script.detailCount, 0) << c.name;
        EXPECT_EQ(script.flags, 1u) << c.name; // user interaction allowed
    }
}

} // namespace
} // namespace tovrin
