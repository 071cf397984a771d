/*
 * Decides the interface language and supplies the labels that depend on a value. The constructor
 * turns a language setting into one flag; for `system` it reads the environment's language list
 * and judges the first entry. The label methods then switch on their argument and let `text`
 * choose the Chinese or English literal by that flag. The environment is read only during
 * construction or a direct call of `systemPreferredLanguages`, so a later change does not reach an
 * existing object.
 */
#include "core/text/L10n.hpp"

#include "core/base/Environment.hpp"
#include "core/base/Text.hpp"

namespace tovrin {
L10n::L10n(AppLanguage language) {
    switch (language) {
    case AppLanguage::zh:
        isEnglish_ = false;
        break;
    case AppLanguage::en:
        isEnglish_ = true;
        break;
    case AppLanguage::system:
        // Builds a temporary object from the environment's list and takes over its flag, so the
        // rule for "zh" stands in one place.
        isEnglish_ = forPreferredLanguages(systemPreferredLanguages()).isEnglish_;
        break;
    }
}

L10n L10n::forPreferredLanguages(const std::vector<std::string>& languages) {
    // Only the first entry counts: "zh_CN.UTF-8" and "ZH-TW" give Chinese, while "en" followed by
    // "zh" gives English, as do "C" and an empty list.
    return L10n(languages.empty() || !text::lowercased(languages.front()).starts_with("zh"));
}

std::vector<std::string> L10n::systemPreferredLanguages() {
    // gettext's order: LANGUAGE is a list of its own; the locale variables
    // name one locale each and the first one set decides.
    std::vector<std::string> languages;
    const auto list = environmentVariable("LANGUAGE").value_or("");
    std::size_t start = 0;
    // `<=` lets the last entry through and still ends for an empty list. For "zh_CN:en" the
    // entries are 0 to 5 and 6 to 8; then `start` becomes 9 and the loop stops.
    while (start <= list.size()) {
        const auto end = std::min(list.find(':', start), list.size());
        // Skips empty entries, as in "::en" or after a trailing colon.
        if (end > start) {
            languages.push_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    if (!languages.empty()) {
        return languages;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = environmentVariable(name).value_or("");
        if (!value.empty()) {
            return {std::move(value)};
        }
    }
    return {};
}

std::string_view L10n::policyShortLabel(AiAccessPolicy policy) const {
    switch (policy) {
    case AiAccessPolicy::deny:
        return text("禁止", "Deny");
    case AiAccessPolicy::prompt:
        return text("需审批", "Ask");
    case AiAccessPolicy::allow:
        return text("自动", "Allow");
    }
    // Reached only by a value outside the enumerators. With no `default` above, a compiler can
    // warn when a new enumerator lacks a label.
    return {};
}

std::string_view L10n::policyLabel(AiAccessPolicy policy) const {
    switch (policy) {
    case AiAccessPolicy::deny:
        return text("禁止 AI", "Deny AI");
    case AiAccessPolicy::prompt:
        return text("需验证身份", "Ask to Authenticate");
    case AiAccessPolicy::allow:
        return text("允许自动注入", "Auto Inject");
    }
    return {};
}

std::string_view L10n::kindLabel(CredentialKind kind) const {
    switch (kind) {
    case CredentialKind::kv:
        return text("KV", "KV");
    case CredentialKind::login:
        return text("账号密码", "Login");
    }
    return {};
}

std::string_view L10n::languageLabel(AppLanguage language) const {
    switch (language) {
    case AppLanguage::system:
        return text("跟随系统", "System");
    case AppLanguage::zh:
        // Both sides are the same on purpose of display: a language's own name stays readable
        // whichever language is active.
        return text("中文", "中文");
    case AppLanguage::en:
        return text("English", "English");
    }
    return {};
}

std::string_view L10n::formatLabel(TotpPlaintextFormat format) const {
    switch (format) {
    case TotpPlaintextFormat::twofas:
        return text("2FAS", "2FAS");
    case TotpPlaintextFormat::uriList:
        return text("otpauth:// 文本", "otpauth:// Text");
    }
    return {};
}

std::string L10n::decisionLabel(std::string_view decision) const {
    if (decision == "allowed") {
        return std::string(text("已放行", "Allowed"));
    }
    if (decision == "approved") {
        return std::string(text("已审批", "Approved"));
    }
    if (decision == "denied") {
        return std::string(text("已拒绝", "Denied"));
    }
    // An unknown word is shown as it came. It must be copied, which is why this method returns a
    // string and not a view.
    return std::string(decision);
}

std::string L10n::clearsIn(std::int64_t seconds) const {
    const auto number = std::to_string(seconds);
    // For 5 this gives "Clears in 5s" or "5s 后清空"; the number is not range-checked.
    return isEnglish_ ? "Clears in " + number + "s" : number + "s 后清空";
}

std::string L10n::importedTwoFAItems(std::int64_t count) const {
    const auto number = std::to_string(count);
    return isEnglish_ ? "Imported " + number + " 2FA items" : "已导入 " + number + " 条 2FA";
}

std::string L10n::totpSubtitle(const TotpItem& item) const {
    // Chinese leaves the whole choice to the item's own subtitle; English does so only when both
    // names are set, and otherwise writes the digits and period itself.
    if (!isEnglish_ || (!item.issuer.empty() && !item.account.empty())) {
        return item.subtitle();
    }
    return std::to_string(item.digits) + " digits · " + std::to_string(item.period) + "s";
}

} // namespace tovrin
