#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tovrin {

// What the owner is asked to approve. Each purpose is its own polkit action
// with its own fixed prompt: polkit shows the action's message and refuses
// free text from callers that are not root.
enum class OwnerCheckPurpose {
    unlockPanel,
    revealSecret,
    exportData,
    disableLock,
    changeSyncDestination,
};

// How one request ended, or why it could not be made.
enum class OwnerCheckOutcome {
    approved,
    // The owner closed the prompt.
    dismissed,
    // The owner was asked and did not prove it (or a rule said no).
    refused,
    // No system bus, or no polkit service on it.
    noPolkitService,
    // polkit runs, but no authentication agent in this session can ask.
    noAgent,
    // polkit does not know the action: the policy file is not installed.
    actionNotInstalled,
    // The service answered with an error; `detail` holds its words.
    failed,
};

struct DeviceOwnerVerdict {
    OwnerCheckOutcome outcome = OwnerCheckOutcome::failed;
    // The service's own words for `failed`; never a secret.
    std::string detail;

    bool approved() const { return outcome == OwnerCheckOutcome::approved; }
    // True when nobody could be asked on this desktop: what is missing must
    // be installed or started before the check can work.
    bool cannotEvaluate() const {
        return outcome == OwnerCheckOutcome::noPolkitService ||
               outcome == OwnerCheckOutcome::noAgent ||
               outcome == OwnerCheckOutcome::actionNotInstalled;
    }
    bool operator==(const DeviceOwnerVerdict&) const = default;
};

// Whether the owner can be asked for a purpose at all; when not, the verdict
// a request would get.
struct DeviceOwnerAvailability {
    bool canEvaluate = false;
    DeviceOwnerVerdict whyNot;

    bool operator==(const DeviceOwnerAvailability&) const = default;
};

// The words for a verdict, Chinese and English, for every caller that shows
// one (the application's toasts and lock view, the core's access gate).
// Header-only, so that the core can use it without linking the platform.
struct OwnerCheckText {
    std::string zh;
    std::string en;
};
inline OwnerCheckText ownerCheckText(const DeviceOwnerVerdict& verdict) {
    switch (verdict.outcome) {
    case OwnerCheckOutcome::approved:
        return {"已通过本机验证", "Confirmed"};
    case OwnerCheckOutcome::dismissed:
        return {"验证已取消：身份验证对话框被关闭",
                "Not confirmed: the authentication dialog was closed"};
    case OwnerCheckOutcome::refused:
        return {"验证未通过：未能确认您的身份",
                "Authentication failed: your identity was not confirmed"};
    case OwnerCheckOutcome::noPolkitService:
        return {"无法验证：系统没有运行 polkit 服务，请安装并启动 polkitd（软件包 polkitd）",
                "Cannot confirm: polkit is not running on this system; install and start polkitd "
                "(package polkitd)"};
    case OwnerCheckOutcome::noAgent:
        return {"无法验证：当前会话没有运行身份验证代理，请启动桌面的 polkit 代理（如 "
                "polkit-gnome、polkit-kde-agent-1 或 lxpolkit）",
                "Cannot confirm: no authentication agent is running in this session; start your "
                "desktop's polkit agent (such as polkit-gnome, polkit-kde-agent-1 or lxpolkit)"};
    case OwnerCheckOutcome::actionNotInstalled:
        return {"无法验证：未安装 Tovrin 的 polkit 动作，请安装 Tovrin 软件包（"
                "/usr/share/polkit-1/actions/io.tovrin.Tovrin.policy）",
                "Cannot confirm: Tovrin's polkit actions are not installed; install the Tovrin "
                "package (/usr/share/polkit-1/actions/io.tovrin.Tovrin.policy)"};
    case OwnerCheckOutcome::failed:
        break;
    }
    if (verdict.detail.empty()) {
        return {"验证失败：身份验证服务出错",
                "Authentication failed: the authentication service failed"};
    }
    return {"验证失败：" + verdict.detail, "Authentication failed: " + verdict.detail};
}

// Asks the person at the machine to prove they are its owner (their own
// password or fingerprint). Implementations are safe to call from any
// thread; `evaluate` blocks until the owner has answered, without a time
// limit, so it must not run on a thread the desktop needs to show the prompt.
class DeviceOwnerAuthenticator {
public:
    virtual ~DeviceOwnerAuthenticator() = default;

    virtual DeviceOwnerAvailability canEvaluate(OwnerCheckPurpose purpose) = 0;
    virtual DeviceOwnerVerdict evaluate(OwnerCheckPurpose purpose) = 0;
};

} // namespace tovrin
