/*
 * Checks how LocalAccessGate turns a credential's policy and the owner's answer into a result or
 * an AccessGateError. The local authorize helper calls the gate for a credential named GitHub and
 * catches that error, so that both outcomes can be compared as values. A scripted authenticator
 * supplies the availability and the verdict and records what it was asked. Allow and deny must be
 * settled without it, while prompt depends on it.
 */
#include "core/access/LocalAccessGate.hpp"

#include "platform/testing/ScriptedDeviceOwnerAuthenticator.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace tovrin {
namespace {

using testing::ScriptedDeviceOwnerAuthenticator;
using Outcome = OwnerCheckOutcome;
using Code = AccessGateError::Code;

const DeviceOwnerAvailability available = testing::ownerCheckAvailable();

// One of the two is set: result when the gate returns, error when it throws an AccessGateError.
// Another exception type passes through and fails the test.
struct Answer {
    std::optional<std::string> result;
    std::optional<AccessGateError> error;
};

Answer authorize(AiAccessPolicy policy, ScriptedDeviceOwnerAuthenticator& authenticator,
                 const std::string& action = "get") {
    try {
        return {LocalAccessGate::authorize("GitHub", action, policy, authenticator), std::nullopt};
    } catch (const AccessGateError& error) {
        return {std::nullopt, error};
    }
}

TEST(LocalAccessGateTest, AllowAndDenyNeverAskTheOwner) {
    // Scripted to approve, so a deny that wrongly consulted the owner could come back as a result.
    ScriptedDeviceOwnerAuthenticator authenticator(available, {Outcome::approved, {}});

    EXPECT_EQ(authorize(AiAccessPolicy::allow, authenticator).result, "allowed");

    struct Case {
        std::string action;
        std::string text;
    };
    // The action is put into the text as it is given, so an empty one leaves empty brackets.
    const Case cases[] = {
        {"get",
         "凭据「GitHub」当前策略为禁止 AI 访问（get），请在 Tovrin 设置或使用 `tovrin cred policy` "
         "调整策略"},
        {"",
         "凭据「GitHub」当前策略为禁止 AI 访问（），请在 Tovrin 设置或使用 `tovrin cred policy` "
         "调整策略"},
    };
    for (const Case& c : cases) {
        const Answer answer = authorize(AiAccessPolicy::deny, authenticator, c.action);
        ASSERT_TRUE(answer.error) << c.action;
        EXPECT_EQ(*answer.error, AccessGateError(Code::denied, c.text));
        EXPECT_EQ(answer.error->description(), c.text);
    }

    // Covers the allow call and both deny calls above, as they share this authenticator.
    EXPECT_EQ(authenticator.availabilityChecks(), 0);
    EXPECT_TRUE(authenticator.promptedPurposes().empty());
}

TEST(LocalAccessGateTest, PromptFollowsTheOwnersAnswer) {
    struct Case {
        const char* name;
        DeviceOwnerAvailability availability;
        DeviceOwnerVerdict verdict;
        std::optional<std::string> result;
        // Set when the gate must throw; the error code is then cancelled, even where the check
        // could not be made at all.
        std::optional<std::string> cancelledText;
        bool prompted;
    };
    // In the "no polkit service" row the scripted verdict is approved, yet the gate must fail
    // without prompting: availability is decided first. In the last row the service looks
    // available and the missing agent shows only in the verdict, so a prompt is recorded.
    const Case cases[] = {
        {"approved", available, {Outcome::approved, {}}, "approved", std::nullopt, true},
        {"refused",
         available,
         {Outcome::refused, {}},
         std::nullopt,
         "凭据「GitHub」未获批准：验证未通过：未能确认您的身份",
         true},
        {"dismissed",
         available,
         {Outcome::dismissed, {}},
         std::nullopt,
         "凭据「GitHub」未获批准：验证已取消：身份验证对话框被关闭",
         true},
        {"service failed with its words",
         available,
         {Outcome::failed, "Timeout"},
         std::nullopt,
         "凭据「GitHub」未获批准：验证失败：Timeout",
         true},
        {"no polkit service",
         {false, {Outcome::noPolkitService, {}}},
         {Outcome::approved, {}},
         std::nullopt,
         "凭据「GitHub」审批失败：无法验证：系统没有运行 polkit 服务，请安装并启动 polkitd（软件包 "
         "polkitd）",
         false},
        {"no agent found when asking",
         available,
         {Outcome::noAgent, {}},
         std::nullopt,
         "凭据「GitHub」审批失败：" + ownerCheckText({Outcome::noAgent, {}}).zh,
         true},
    };
    for (const Case& c : cases) {
        // A new authenticator for each case, so that the recorded prompts are of this case alone.
        ScriptedDeviceOwnerAuthenticator authenticator(c.availability, c.verdict);
        const Answer answer = authorize(AiAccessPolicy::prompt, authenticator);
        EXPECT_EQ(answer.result, c.result) << c.name;
        if (c.cancelledText) {
            // Ends the test before the empty optional would be dereferenced below.
            ASSERT_TRUE(answer.error) << c.name;
            EXPECT_EQ(*answer.error, AccessGateError(Code::cancelled, *c.cancelledText)) << c.name;
        } else {
            EXPECT_FALSE(answer.error) << c.name;
        }
        EXPECT_EQ(authenticator.promptedPurposes(),
                  c.prompted ? std::vector{OwnerCheckPurpose::revealSecret}
                             : std::vector<OwnerCheckPurpose>{})
            << c.name;
    }
}

} // namespace
} // namespace tovrin
