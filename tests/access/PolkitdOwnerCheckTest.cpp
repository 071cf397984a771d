// The owner check against a real polkitd, asked by an ordinary user: this
// program runs inside tests/servers/polkit-sandbox.sh, which starts polkitd on
// private system buses with Tovrin's policy installed and a rule that answers
// each action from a file the test writes.
#include "platform/PolkitDeviceOwnerAuthenticator.hpp"
#include "support/SystemBusAddress.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::SystemBusAddress;
using Outcome = OwnerCheckOutcome;

// Compares the owner check's verdicts with what a live polkitd was told to answer. The fixture
// writes one file per action into the directory that the sandbox's rule reads, and the tests then
// call PolkitDeviceOwnerAuthenticator and check the outcome. Where authentication is needed,
// ScriptedAgent registers with polkitd for this process and answers on its own thread, because
// evaluate() keeps the test's thread busy until the verdict is in. listActions asks polkitd
// directly for its registered actions, which gives the expected prompts and defaults a source
// apart from the code under test. Answer files outlast a single call, so they are cleared wherever
// a leftover could decide the next one.
struct PurposeAction {
    OwnerCheckPurpose purpose;
    // Administrators' rules and the installed policy file name these.
    const char* actionId;
};
// The order counts: the agent test asks in table order and builds its expected list from the same
// table.
constexpr PurposeAction purposeActions[] = {
    {OwnerCheckPurpose::unlockPanel, "io.tovrin.Tovrin.unlock-panel"},
    {OwnerCheckPurpose::revealSecret, "io.tovrin.Tovrin.reveal-secret"},
    {OwnerCheckPurpose::exportData, "io.tovrin.Tovrin.export-data"},
    {OwnerCheckPurpose::disableLock, "io.tovrin.Tovrin.disable-lock"},
    {OwnerCheckPurpose::changeSyncDestination, "io.tovrin.Tovrin.change-sync-destination"},
};

// An unset variable and an empty one both give an empty string, so callers need one check.
// Building a std::string from getenv's null pointer would be undefined behaviour.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// An authentication agent for this process alone, registered the way a
// desktop's agent is for its session: polkitd hands it every request that
// needs authentication. It never proves anything (only polkit's setuid helper
// can); it either reports the dialog closed or returns as if the person had
// given up.
class ScriptedAgent {
public:
    // closeDialog replies with polkit's Cancelled error and giveUp with an empty success; the
    // tests expect these to end as dismissed and refused.
    enum class Answer { closeDialog, giveUp };

    // The object is exported before it is registered, since polkitd may call it from then on, and
    // the thread starts last, so that only one thread at a time uses the connection. A bus call
    // that fails leaves registered_ false and no thread running, which the destructor allows for.
    explicit ScriptedAgent(Answer answer) : answer_(answer) {
        if (sd_bus_open_system(&bus_) < 0 ||
            sd_bus_add_object_vtable(bus_, nullptr, agentPath, agentInterface, vtable, this) < 0) {
            return;
        }
        sd_bus_error error = SD_BUS_ERROR_NULL;
        // The subject is a struct: its kind, then a dictionary whose entry count, 2, precedes the
        // pid and start-time pairs. sd-bus reads these variadic arguments by the signature alone,
        // so each must have the exact width it names: 32 bits for "u", 64 bits for "t".
        const int result = sd_bus_call_method(
            bus_, polkitService, polkitPath, polkitInterface, "RegisterAuthenticationAgent", &error,
            nullptr, "(sa{sv})ss", "unix-process", 2, "pid", "u", std::uint32_t(::getpid()),
            "start-time", "t", processStartTime(), "en_US.UTF-8", agentPath);
        if (result < 0) {
            registrationError_ = error.message != nullptr ? error.message : "no reply";
        }
        // Freed only after the text was copied, because error.message belongs to the error. The
        // result is tested again afterwards, as the error no longer tells anything.
        sd_bus_error_free(&error);
        if (result < 0) {
            return;
        }
        registered_ = true;
        thread_ = std::thread([this] {
            while (!stop_) {
                // A positive result means something was handled and more may be queued, so the
                // loop waits only once nothing is left. The wait is limited to 50'000
                // microseconds, so stop_ is noticed after about 50 ms even on a silent bus.
                if (sd_bus_process(bus_, nullptr) <= 0) {
                    sd_bus_wait(bus_, 50'000);
                }
            }
        });
    }
    ~ScriptedAgent() {
        // The thread must have ended before the call below, because both use bus_ and an sd-bus
        // connection must not be used by two threads at once.
        stop_ = true;
        // Without a successful registration no thread was started, and joining an empty
        // std::thread throws.
        if (thread_.joinable()) {
            thread_.join();
        }
        // Unregistered before the next test asks, rather than whenever
        // polkitd notices the connection gone.
        if (registered_) {
            // Names the same process and object path as the registration did; polkitd finds the
            // agent to remove by them.
            sd_bus_call_method(bus_, polkitService, polkitPath, polkitInterface,
                               "UnregisterAuthenticationAgent", nullptr, nullptr, "(sa{sv})s",
                               "unix-process", 2, "pid", "u", std::uint32_t(::getpid()),
                               "start-time", "t", processStartTime(), agentPath);
        }
        // Accepts null, so a connection that never opened needs no check of its own.
        sd_bus_flush_close_unref(bus_);
    }
    // The exported object and the thread's lambda both hold this object's address, so it must stay
    // where it was built. Deleting the copy operations also keeps the compiler from declaring
    // moves.
    ScriptedAgent(const ScriptedAgent&) = delete;
    ScriptedAgent& operator=(const ScriptedAgent&) = delete;

    const std::string& registrationError() const { return registrationError_; }
    bool registered() const { return registered_; }
    // The action and the message of every request polkitd handed over.
    std::vector<std::pair<std::string, std::string>> requests() const {
        // The agent's thread may be appending at this moment; the caller gets a copy made under
        // the lock.
        const std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Export, registration and unregistration must all name this same path.
    static constexpr const char* agentPath = "/io/tovrin/test/AuthenticationAgent";
    static constexpr const char* agentInterface = "org.freedesktop.PolicyKit1.AuthenticationAgent";

    // Field 22 of /proc/self/stat: with the pid it names this process.
    static std::uint64_t processStartTime() {
        std::ifstream file("/proc/self/stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Field 2, the command name in parentheses, may itself contain spaces and brackets, so
        // counting starts behind the last ')'. Adding 2 passes the bracket and the space and lands
        // on field 3.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        // Consumes the nineteen fields 3 to 21 and leaves the stream just before 22. The index is
        // tested first, so nothing is read once it reaches 22.
        for (int index = 3; index < 22 && fields >> field; ++index) {
        }
        std::uint64_t startTime = 0;
        fields >> startTime;
        return startTime;
    }

    // Runs on the agent's thread, inside sd_bus_process, with self being the pointer given at
    // export. The request is recorded before the reply goes out, so a test that has its verdict
    // also finds the request in requests().
    static int beginAuthentication(sd_bus_message* call, void* self, sd_bus_error* error) {
        auto& agent = *static_cast<ScriptedAgent*>(self);
        const char* actionId = nullptr;
        const char* message = nullptr;
        // Reads only the first two arguments. Both strings point into the message and live no
        // longer than it, so they are copied into requests_ below.
        if (sd_bus_message_read(call, "ss", &actionId, &message) < 0) {
            return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "unreadable request");
        }
        {
            const std::lock_guard lock(agent.mutex_);
            agent.requests_.emplace_back(actionId, message);
        }
        if (agent.answer_ == Answer::closeDialog) {
            // The negative value returned makes sd-bus send this error as the reply. polkitd tells
            // a closed dialog from a failed attempt by the error's name.
            return sd_bus_error_set(error, "org.freedesktop.PolicyKit1.Error.Cancelled",
                                    "The dialog was closed");
        }
        // An empty reply only says that the dialog has ended. As nobody's identity was proved to
        // polkitd in the meantime, it does not authorize the request.
        return sd_bus_reply_method_return(call, "");
    }
    static int cancelAuthentication(sd_bus_message* call, void*, sd_bus_error*) {
        return sd_bus_reply_method_return(call, "");
    }

    // sd-bus keeps pointing at this table instead of copying it, hence the static storage. The
    // unprivileged flag lifts sd-bus's own check of the caller's privileges, which a polkitd
    // running under an ordinary account would otherwise have to pass.
    static constexpr sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("BeginAuthentication", "sssa{ss}sa(sa{sv})", "", beginAuthentication,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("CancelAuthentication", "s", "", cancelAuthentication,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};
    static constexpr const char* polkitService = "org.freedesktop.PolicyKit1";
    static constexpr const char* polkitPath = "/org/freedesktop/PolicyKit1/Authority";
    static constexpr const char* polkitInterface = "org.freedesktop.PolicyKit1.Authority";

    const Answer answer_;
    // Used by the constructor until the thread starts, by the thread until it is joined, and then
    // by the destructor.
    sd_bus* bus_ = nullptr;
    bool registered_ = false;
    std::string registrationError_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> requests_;
};

class PolkitdOwnerCheckTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here leaves out the test body, but googletest still runs
    // TearDown. answers_ is therefore set first, since TearDown goes by it.
    void SetUp() override {
        answers_ = environment("TOVRIN_POLKIT_ANSWERS");
        if (answers_.empty()) {
            GTEST_SKIP() << "runs inside tests/servers/polkit-sandbox.sh";
        }
        // polkit approves whatever root asks, so as root nothing here would
        // show what a desktop user gets.
        ASSERT_NE(::geteuid(), 0u);
        clearAnswers();
    }
    void TearDown() override {
        // After a skip the path is empty, and iterating over it would throw.
        if (!answers_.empty()) {
            clearAnswers();
        }
    }

    // What the sandbox's rule answers for one action: "yes", "no" or
    // "auth_self"; an action without an answer gets its defaults.
    void answer(const char* actionId, const char* result) {
        // Opening truncates, so a second answer for an action replaces the first. The temporary
        // stream closes at the end of the statement, which makes the answer visible to polkitd's
        // rule before the next request.
        std::ofstream(answers_ / actionId) << result << '\n';
    }
    void clearAnswers() {
        for (const auto& entry : fs::directory_iterator(answers_)) {
            // This overload throws on failure, so an answer that could not be removed does not
            // silently steer the next case.
            fs::remove(entry.path());
        }
    }

    fs::path answers_;
};

TEST_F(PolkitdOwnerCheckTest, EachPurposeAsksItsOwnActionAndReadsPolkitsAnswer) {
    struct Case {
        const char* name;
        // Null means that no file is written and the action falls back to its defaults.
        const char* answer;
        Outcome expected;
    };
    const Case cases[] = {
        {"a rule says yes", "yes", Outcome::approved},
        {"a rule says no", "no", Outcome::refused},
        // Authentication needed and no agent registered to ask: polkit
        // leaves the challenge open.
        {"no agent to ask", "auth_self", Outcome::noAgent},
        // Outside an active session only allow_any counts, and it is no.
        {"no rule, outside a session", nullptr, Outcome::refused},
    };
    // Shared by all the cases, so a verdict remembered from an earlier call would show: "yes" is
    // asked first, and "no" for the same action must then be refused.
    PolkitDeviceOwnerAuthenticator authenticator;
    for (const PurposeAction& asked : purposeActions) {
        for (const Case& c : cases) {
            clearAnswers();
            if (c.answer != nullptr) {
                answer(asked.actionId, c.answer);
            }
            const DeviceOwnerVerdict verdict = authenticator.evaluate(asked.purpose);
            EXPECT_EQ(verdict.outcome, c.expected)
                << asked.actionId << ": " << c.name << " (" << verdict.detail << ")";
        }
        // An approval for one action approves no other purpose.
        clearAnswers();
        answer(asked.actionId, "yes");
        // Five purposes with four others each make 20 pairs. The others have no answer file, so
        // they get their default outside a session, a refusal.
        for (const PurposeAction& other : purposeActions) {
            if (other.purpose != asked.purpose) {
                EXPECT_EQ(authenticator.evaluate(other.purpose).outcome, Outcome::refused)
                    << other.actionId << " after " << asked.actionId << " was approved";
            }
        }
    }
}

TEST_F(PolkitdOwnerCheckTest, AvailabilityFollowsPolkitdAndTheInstalledActions) {
    struct Case {
        const char* name;
        std::string bus;
        // What a request gets; anything but an approval means the check
        // cannot be evaluated, for that reason.
        Outcome outcome;
    };
    const Case cases[] = {
        {"actions installed", environment("TOVRIN_POLKIT_BUS"), Outcome::approved},
        {"polkitd without Tovrin's actions", environment("TOVRIN_POLKIT_BUS_WITHOUT_ACTIONS"),
         Outcome::actionNotInstalled},
        {"no polkitd on the bus", environment("TOVRIN_BUS_WITHOUT_POLKIT"),
         Outcome::noPolkitService},
    };
    // With "yes" on file for every action, the differing outcomes below can come only from the bus
    // in use, not from the rule.
    for (const PurposeAction& asked : purposeActions) {
        answer(asked.actionId, "yes");
    }
    for (const Case& c : cases) {
        // Declared before the authenticator and so destroyed after it; the authenticator is built
        // and used entirely within this object's lifetime.
        const SystemBusAddress address(c.bus);
        PolkitDeviceOwnerAuthenticator authenticator;
        for (const PurposeAction& asked : purposeActions) {
            const DeviceOwnerAvailability availability = authenticator.canEvaluate(asked.purpose);
            EXPECT_EQ(availability.canEvaluate, c.outcome == Outcome::approved)
                << c.name << ", " << asked.actionId;
            if (!availability.canEvaluate) {
                EXPECT_EQ(availability.whyNot.outcome, c.outcome)
                    << c.name << ", " << asked.actionId;
            }
            // Asked even where canEvaluate() has just said no: evaluate() must reach the same
            // reason by itself, without relying on the caller to have checked first.
            const DeviceOwnerVerdict verdict = authenticator.evaluate(asked.purpose);
            EXPECT_EQ(verdict.outcome, c.outcome)
                << c.name << ", " << asked.actionId << " (" << verdict.detail << ")";
        }
    }
}

// One action as EnumerateActions lists it.
struct ListedAction {
    std::string message;
    // polkit uses these three only when no rule decides: one for clients in general, one for an
    // inactive session and one for an active session.
    std::uint32_t implicitAny = 0;
    std::uint32_t implicitInactive = 0;
    std::uint32_t implicitActive = 0;
};

// Gives the actions by id, with messages in the given locale. A failing step ends the reading and
// leaves what was gathered so far, possibly nothing; the tests assert that an id is present before
// they look it up.
std::map<std::string, ListedAction> listActions(const char* locale) {
    std::map<std::string, ListedAction> actions;
    sd_bus* bus = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    if (sd_bus_open_system(&bus) >= 0 &&
        sd_bus_call_method(bus, "org.freedesktop.PolicyKit1",
                           "/org/freedesktop/PolicyKit1/Authority",
                           "org.freedesktop.PolicyKit1.Authority", "EnumerateActions", &error,
                           &reply, "s", locale) >= 0 &&
        sd_bus_message_enter_container(reply, SD_BUS_TYPE_ARRAY, "(ssssssuuua{ss})") >= 0) {
        const char* id = nullptr;
        const char* description = nullptr;
        const char* message = nullptr;
        const char* vendor = nullptr;
        const char* vendorUrl = nullptr;
        const char* icon = nullptr;
        ListedAction action;
        // Entering gives 0 at the end of the array, which ends the loop. A struct can be left only
        // when all of it was consumed, so the annotations are skipped explicitly; otherwise the
        // exit would fail after the first action.
        while (sd_bus_message_enter_container(reply, SD_BUS_TYPE_STRUCT, "ssssssuuua{ss}") > 0 &&
               sd_bus_message_read(reply, "ssssssuuu", &id, &description, &message, &vendor,
                                   &vendorUrl, &icon, &action.implicitAny, &action.implicitInactive,
                                   &action.implicitActive) >= 0 &&
               sd_bus_message_skip(reply, "a{ss}") >= 0 &&
               sd_bus_message_exit_container(reply) >= 0) {
            action.message = message;
            actions[id] = action;
        }
    }
    // Runs on failure too: an unset error and null pointers are accepted here. The ids and
    // messages pointed into reply, but the map holds copies.
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return actions;
}

TEST_F(PolkitdOwnerCheckTest, TheRequestReachesTheAgentWithThePurposesPrompt) {
    struct Case {
        const char* name;
        ScriptedAgent::Answer answer;
        Outcome expected;
    };
    const Case cases[] = {
        {"the dialog is closed", ScriptedAgent::Answer::closeDialog, Outcome::dismissed},
        {"the person gives up", ScriptedAgent::Answer::giveUp, Outcome::refused},
    };
    // Read in the locale the agent registers with, because polkitd picks the prompt's language by
    // the agent's locale.
    const std::map<std::string, ListedAction> actions = listActions("en_US.UTF-8");
    for (const Case& c : cases) {
        // A new agent for each case starts with no requests. It is unregistered at the end of the
        // round, as polkitd takes only one agent for the same process.
        const ScriptedAgent agent(c.answer);
        ASSERT_TRUE(agent.registered()) << agent.registrationError();
        for (const PurposeAction& asked : purposeActions) {
            clearAnswers();
            // This process is outside an active session, where the default is a plain no that
            // would never reach the agent; the rule's answer forces the challenge.
            answer(asked.actionId, "auth_self");
            const DeviceOwnerVerdict verdict =
                PolkitDeviceOwnerAuthenticator().evaluate(asked.purpose);
            EXPECT_EQ(verdict.outcome, c.expected)
                << c.name << ", " << asked.actionId << " (" << verdict.detail << ")";
        }
        std::vector<std::pair<std::string, std::string>> expected;
        for (const PurposeAction& asked : purposeActions) {
            ASSERT_TRUE(actions.contains(asked.actionId)) << asked.actionId;
            expected.emplace_back(asked.actionId, actions.at(asked.actionId).message);
        }
        // Comparing whole vectors checks order and count as well as text: five requests, each
        // handed over exactly once.
        EXPECT_EQ(agent.requests(), expected) << c.name;
    }
}

TEST_F(PolkitdOwnerCheckTest, EveryActionPromptsInEnglishAndChineseAndNeverPassesUnasked) {
    // polkit's PolkitImplicitAuthorization values.
    constexpr std::uint32_t notAuthorized = 0;
    // Demands the person's own password at each check. polkit has separate values for an
    // administrator's password and for an approval that is kept a while, so equality excludes
    // those too.
    constexpr std::uint32_t authenticationRequired = 1;

    const std::map<std::string, ListedAction> english = listActions("en_US.UTF-8");
    const std::map<std::string, ListedAction> chinese = listActions("zh_CN.UTF-8");
    std::vector<std::string> messages;
    for (const PurposeAction& asked : purposeActions) {
        ASSERT_TRUE(english.contains(asked.actionId)) << asked.actionId;
        ASSERT_TRUE(chinese.contains(asked.actionId)) << asked.actionId;
        const ListedAction& action = english.at(asked.actionId);
        // Only the person at an active session may answer, with their own
        // password, every time.
        EXPECT_EQ(action.implicitAny, notAuthorized) << asked.actionId;
        EXPECT_EQ(action.implicitInactive, notAuthorized) << asked.actionId;
        EXPECT_EQ(action.implicitActive, authenticationRequired) << asked.actionId;
        EXPECT_FALSE(action.message.empty()) << asked.actionId;
        // polkit falls back to the untranslated message when a locale has none, so equal texts
        // mean a missing translation.
        EXPECT_NE(chinese.at(asked.actionId).message, action.message) << asked.actionId;
        messages.push_back(action.message);
    }
    // Each prompt says what it is for.
    std::sort(messages.begin(), messages.end());
    // Sorting has put equal texts side by side, so the end is reached only if no two are the same.
    EXPECT_EQ(std::adjacent_find(messages.begin(), messages.end()), messages.end());
}

} // namespace
} // namespace tovrin
