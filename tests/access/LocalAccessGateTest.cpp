#include "core/access/LocalAccessGate.hpp"

#include "platform/testing/ScriptedDeviceOwnerAuthenticator.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace tovrin {
namespace {

using testing::ScriptedDeviceOwnerAuthenticator;
using Outcome = DeviceOwnerVerdict::Outcome;
using Code = AccessGateError::Code;

const DeviceOwnerAvailability available{true, std::nullopt};

struct Answer {
    std::optional<std::string> result;
    std::optional<AccessGateError> error;
};

Answer authorize(AiAccessPolicy policy, ScriptedDeviceOwnerAuthenticator& authenticator,
                 const std::string& action = "get") {
    try {
        return {
            LocalAccessGate::authorize("GitHub", action, policy, "读取凭据 GitHub", authenticator),
            std::nullopt};
    } catch (const AccessGateError& error) {
        return {std::nullopt, error};
    }
}

TEST(LocalAccessGateTest, AllowAndDenyNeverAskTheOwner) {
    ScriptedDeviceOwnerAuthenticator authenticator(available, {Outcome::approved, std::nullopt});

    EXPECT_EQ(authorize(AiAccessPolicy::allow, authenticator).result, "allowed");

    struct Case {
        std::string action;
        std::string text;
    };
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

    EXPECT_EQ(authenticator.availabilityChecks(), 0);
    EXPECT_TRUE(authenticator.promptedReasons().empty());
}

TEST(LocalAccessGateTest, PromptFollowsTheOwnersAnswer) {
    struct Case {
        const char* name;
        DeviceOwnerAvailability availability;
        DeviceOwnerVerdict verdict;
        std::optional<std::string> result;
        std::optional<std::string> cancelledText;
        bool prompted;
    };
    const Case cases[] = {
        {"approved", available, {Outcome::approved, std::nullopt}, "approved", std::nullopt, true},
        {"refused with the system's text",
         available,
         {Outcome::refused, "身份验证未通过"},
         std::nullopt,
         "凭据「GitHub」未获批准：身份验证未通过",
         true},
        {"dismissed without a text",
         available,
         {Outcome::refused, std::nullopt},
         std::nullopt,
         "凭据「GitHub」未获批准：用户取消了本机审批",
         true},
        {"service failed",
         available,
         {Outcome::failed, "polkit 请求失败：Timeout"},
         std::nullopt,
         "凭据「GitHub」未获批准：polkit 请求失败：Timeout",
         true},
        {"cannot evaluate with a reason",
         {false, "系统没有运行 polkit 身份验证服务"},
         {Outcome::approved, std::nullopt},
         std::nullopt,
         "凭据「GitHub」审批失败：系统没有运行 polkit 身份验证服务",
         false},
        {"cannot evaluate without a reason",
         {false, std::nullopt},
         {Outcome::approved, std::nullopt},
         std::nullopt,
         "凭据「GitHub」审批失败：无法启动本机身份验证",
         false},
        {"no agent found when asking",
         available,
         {Outcome::unavailable, "没有可用的身份验证代理"},
         std::nullopt,
         "凭据「GitHub」审批失败：没有可用的身份验证代理",
         true},
    };
    for (const Case& c : cases) {
        ScriptedDeviceOwnerAuthenticator authenticator(c.availability, c.verdict);
        const Answer answer = authorize(AiAccessPolicy::prompt, authenticator);
        EXPECT_EQ(answer.result, c.result) << c.name;
        if (c.cancelledText) {
            ASSERT_TRUE(answer.error) << c.name;
            EXPECT_EQ(*answer.error, AccessGateError(Code::cancelled, *c.cancelledText)) << c.name;
        } else {
            EXPECT_FALSE(answer.error) << c.name;
        }
        const auto prompts = authenticator.promptedReasons();
        EXPECT_EQ(prompts, c.prompted ? std::vector<std::string>{"读取凭据 GitHub"}
                                      : std::vector<std::string>{})
            << c.name;
    }
}

} // namespace
} // namespace tovrin
