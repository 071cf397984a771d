#include "core/model/ImapProviderPreset.hpp"

#include "core/base/Text.hpp"

#include <iterator>

namespace tovrin {
namespace {

struct MailDomain {
    std::string_view suffix;
    ImapProviderPreset preset;
};

// Tested in this order; every suffix belongs to one provider.
constexpr MailDomain mailDomains[] = {
    {"@gmail.com", ImapProviderPreset::gmail},     {"@googlemail.com", ImapProviderPreset::gmail},
    {"@qq.com", ImapProviderPreset::qq},           {"@foxmail.com", ImapProviderPreset::qq},
    {"@163.com", ImapProviderPreset::netease163},  {"@126.com", ImapProviderPreset::netease126},
    {"@icloud.com", ImapProviderPreset::icloud},   {"@me.com", ImapProviderPreset::icloud},
    {"@mac.com", ImapProviderPreset::icloud},      {"@outlook.com", ImapProviderPreset::outlook},
    {"@hotmail.com", ImapProviderPreset::outlook}, {"@live.com", ImapProviderPreset::outlook},
};

struct Provider {
    ImapProviderPreset preset;
    std::string_view displayName;
    std::string_view host;
    std::string_view passwordHint;
};

constexpr std::string_view neteaseHint =
    "请在网易邮箱设置 -> POP3/SMTP/IMAP 中开启 IMAP 并使用授权密码";

constexpr Provider providers[] = {
    {ImapProviderPreset::gmail, "Gmail", "imap.gmail.com",
     "请使用 Google 账号「应用专用密码」（需先开启两步验证）"},
    {ImapProviderPreset::qq, "QQ 邮箱", "imap.qq.com",
     "请在 QQ 邮箱设置 -> 账户中开启 IMAP 并生成 16 位授权码"},
    {ImapProviderPreset::netease163, "网易 163", "imap.163.com", neteaseHint},
    {ImapProviderPreset::netease126, "网易 126", "imap.126.com", neteaseHint},
    {ImapProviderPreset::icloud, "iCloud", "imap.mail.me.com",
     "请在 appleid.apple.com 的「登录与安全」中生成「App 专用密码」"},
    {ImapProviderPreset::outlook, "Outlook / Hotmail", "outlook.office365.com",
     "请输入邮箱授权码或密码"},
    {ImapProviderPreset::custom, "自定义 IMAP", "", "请输入 IMAP 密码或应用专用授权码"},
};

const Provider& provider(ImapProviderPreset preset) {
    for (const Provider& candidate : providers) {
        if (candidate.preset == preset) {
            return candidate;
        }
    }
    return providers[std::size(providers) - 1];
}

} // namespace

ImapProviderPreset detectImapProviderPreset(std::string_view emailAddress) {
    const std::string address = text::lowercased(emailAddress);
    for (const MailDomain& domain : mailDomains) {
        if (std::string_view(address).ends_with(domain.suffix)) {
            return domain.preset;
        }
    }
    return ImapProviderPreset::custom;
}

std::string displayName(ImapProviderPreset preset) {
    return std::string(provider(preset).displayName);
}

std::string host(ImapProviderPreset preset) {
    return std::string(provider(preset).host);
}

std::string passwordHint(ImapProviderPreset preset) {
    return std::string(provider(preset).passwordHint);
}

} // namespace tovrin
