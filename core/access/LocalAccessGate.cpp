#include "core/access/LocalAccessGate.hpp"

namespace tovrin::LocalAccessGate {
namespace {

using Outcome = DeviceOwnerVerdict::Outcome;

[[noreturn]] void cannotAsk(const std::string& targetName,
                            const std::optional<std::string>& description) {
    throw AccessGateError(AccessGateError::Code::cancelled,
                          "凭据「" + targetName + "」审批失败：" +
                              description.value_or("无法启动本机身份验证"));
}

} // namespace

std::string authorize(const std::string& targetName, const std::string& action,
                      AiAccessPolicy policy, const std::string& reason,
                      DeviceOwnerAuthenticator& authenticator) {
    switch (policy) {
    case AiAccessPolicy::allow:
        return "allowed";
    case AiAccessPolicy::deny:
        throw AccessGateError(AccessGateError::Code::denied,
                              "凭据「" + targetName + "」当前策略为禁止 AI 访问（" + action +
                                  "），请在 Tovrin 设置或使用 `tovrin cred policy` 调整策略");
    case AiAccessPolicy::prompt:
        break;
    }

    const DeviceOwnerAvailability availability = authenticator.canEvaluate();
    if (!availability.canEvaluate) {
        cannotAsk(targetName, availability.description);
    }
    const DeviceOwnerVerdict verdict = authenticator.evaluate(reason);
    switch (verdict.outcome) {
    case Outcome::approved:
        return "approved";
    case Outcome::unavailable:
        // Found out only when asking (no agent to show the prompt): the same
        // answer as a failed availability check.
        cannotAsk(targetName, verdict.description);
    case Outcome::refused:
    case Outcome::failed:
        break;
    }
    throw AccessGateError(AccessGateError::Code::cancelled,
                          "凭据「" + targetName + "」未获批准：" +
                              verdict.description.value_or("用户取消了本机审批"));
}

} // namespace tovrin::LocalAccessGate
