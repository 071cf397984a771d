/*
 * Turns a credential's policy into a returned word or a thrown AccessGateError. `allow` and `deny`
 * are settled without touching the authenticator; `prompt` first checks that the owner can be
 * asked and only then makes the blocking request.
 */
#include "core/access/LocalAccessGate.hpp"

namespace tovrin::LocalAccessGate {
namespace {

// Uses `cancelled` because `denied` is kept here for a refusal by policy.
[[noreturn]] void cannotAsk(const std::string& targetName, const DeviceOwnerVerdict& whyNot) {
    throw AccessGateError(AccessGateError::Code::cancelled,
                          "凭据「" + targetName + "」审批失败：" + ownerCheckText(whyNot).zh);
}

} // namespace

std::string authorize(const std::string& targetName, const std::string& action,
                      AiAccessPolicy policy, DeviceOwnerAuthenticator& authenticator) {
    switch (policy) {
    case AiAccessPolicy::allow:
        return "allowed";
    case AiAccessPolicy::deny:
        throw AccessGateError(AccessGateError::Code::denied,
                              "凭据「" + targetName + "」当前策略为禁止 AI 访问（" + action +
                                  "），请在 Tovrin 设置或使用 `tovrin cred policy` 调整策略");
    // A value outside the enumerators would leave the switch too and end at the owner check, not
    // at access.
    case AiAccessPolicy::prompt:
        break;
    }

    constexpr auto purpose = OwnerCheckPurpose::revealSecret;
    const DeviceOwnerAvailability availability = authenticator.canEvaluate(purpose);
    if (!availability.canEvaluate) {
        cannotAsk(targetName, availability.whyNot);
    }
    const DeviceOwnerVerdict verdict = authenticator.evaluate(purpose);
    if (verdict.approved()) {
        return "approved";
    }
    if (verdict.cannotEvaluate()) {
        // Found out only when asking (no agent to show the prompt): the same
        // answer as a failed availability check.
        cannotAsk(targetName, verdict);
    }
    // What remains here is `dismissed`, `refused` or `failed`.
    throw AccessGateError(AccessGateError::Code::cancelled,
                          "凭据「" + targetName + "」未获批准：" + ownerCheckText(verdict).zh);
}

} // namespace tovrin::LocalAccessGate
