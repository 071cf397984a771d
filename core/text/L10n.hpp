/*
 * Holds the interface's wording as pairs of literals and picks one side by a single flag set when
 * the object is built. Fixed labels go through the private `text`, which returns a view of a
 * literal without allocating, so such a view stays valid after the object is gone. Texts built
 * around a number or an arbitrary word are returned as owning strings. Words already handed out do
 * not change, so switching the language means making a new object and asking it for every visible
 * text again.
 */
#pragma once

#include "core/model/AppLanguage.hpp"
#include "core/model/SecretItem.hpp"
#include "core/model/TotpItem.hpp"
#include "core/totp/TotpPlaintextFormat.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin {

// The interface's words in Chinese and English. A value that carries only the
// choice of language; every text is a fixed pair, with no lookup and no
// fallback. Texts outside the table go through `pick`, Chinese first.
class L10n {
public:
    // `system` follows the user's first preferred language: Chinese when it
    // begins with "zh" in any case, English otherwise.
    explicit L10n(AppLanguage language);
    // The choice `system` makes for this ordered list of preferred languages.
    static L10n forPreferredLanguages(const std::vector<std::string>& languages);
    // The user's preferred languages from the environment: the colon-separated
    // list of LANGUAGE, else the first of LC_ALL, LC_MESSAGES and LANG that is
    // set and not empty.
    static std::vector<std::string> systemPreferredLanguages();

    // For callers that must choose more than a word by language, such as a format.
    bool isEnglish() const { return isEnglish_; }
    bool operator==(const L10n&) const = default;

    // Returns a copy, so unlike with `text` the arguments may be temporaries. Both parameters have
    // the same type, so swapped arguments compile and show the wrong language.
    std::string pick(std::string_view zh, std::string_view en) const {
        return std::string(isEnglish_ ? en : zh);
    }

    // The compact form of `policyLabel`, for the same three policies: `prompt` is "Ask" here and
    // "Ask to Authenticate" there. A new policy needs a case in both.
    std::string_view policyShortLabel(AiAccessPolicy policy) const;
    std::string_view policyLabel(AiAccessPolicy policy) const;
    // This and the other enum labels return an empty view for a value outside their enumerators.
    std::string_view kindLabel(CredentialKind kind) const;
    std::string_view languageLabel(AppLanguage language) const;
    std::string_view formatLabel(TotpPlaintextFormat format) const;
    // "allowed", "approved" and "denied" (exactly); any other text unchanged.
    std::string decisionLabel(std::string_view decision) const;
    // Takes whole seconds and writes them as plain digits, without converting to minutes: 90 gives
    // "Clears in 90s".
    std::string clearsIn(std::int64_t seconds) const;
    // The count is placed in the sentence as plain digits, without grouping: 1200 appears as
    // "1200".
    std::string importedTwoFAItems(std::int64_t count) const;
    // A TOTP row's second line: the account when issuer and account are both
    // set, else the digits and the period ("6 digits · 30s", "6 位 · 30s").
    std::string totpSubtitle(const TotpItem& item) const;
    // The description of a core error as the interface shows it: unchanged
    // in Chinese; in English its fixed texts translated and what it carries
    // (a server's words, a path, a nested description, itself translated
    // when known) kept. A text the table does not know comes back unchanged.
    std::string coreError(std::string_view description) const;

    // The same on both sides, yet still a pair, so that callers treat it like every other label.
    std::string_view twoFA() const { return text("2FA", "2FA"); }
    std::string_view credentials() const { return text("凭据", "Credentials"); }
    std::string_view add() const { return text("添加", "Add"); }
    std::string_view save() const { return text("保存", "Save"); }
    std::string_view cancel() const { return text("取消", "Cancel"); }
    // `delete` is a C++ keyword, so this label cannot carry the plain name.
    std::string_view deleteAction() const { return text("删除", "Delete"); }
    std::string_view edit() const { return text("编辑", "Edit"); }
    std::string_view copy() const { return text("复制", "Copy"); }
    std::string_view copied() const { return text("已复制", "Copied"); }
    std::string_view quit() const { return text("退出", "Quit"); }
    std::string_view lock() const { return text("锁定", "Lock"); }
    std::string_view unlock() const { return text("解锁", "Unlock"); }
    // Ends in the single character "…", not three dots; a comparison or search must use the same
    // character.
    std::string_view syncing() const { return text("同步中…", "Syncing…"); }
    std::string_view test() const { return text("测试", "Test"); }
    std::string_view refresh() const { return text("刷新", "Refresh"); }
    std::string_view clear() const { return text("清空", "Clear"); }
    std::string_view optional() const { return text("可选", "Optional"); }
    std::string_view syncMail() const { return text("同步邮箱", "Sync Mail"); }
    std::string_view settings() const { return text("设置", "Settings"); }
    // The sides are not literal translations: the Chinese says that scanning adds a 2FA item, the
    // English names only the scan.
    std::string_view scanQR() const { return text("扫码添加 2FA", "Scan QR"); }
    std::string_view addTwoFA() const { return text("添加 2FA", "Add 2FA"); }
    std::string_view editTwoFA() const { return text("编辑 2FA", "Edit 2FA"); }
    std::string_view addKVSecret() const { return text("添加 KV 密钥", "Add KV Secret"); }
    std::string_view addLogin() const { return text("添加账号密码", "Add Login"); }
    std::string_view addCredential() const { return text("添加凭据", "Add Credential"); }
    std::string_view editCredential() const { return text("编辑凭据", "Edit Credential"); }
    std::string_view copyAICommand() const { return text("复制 AI 命令", "Copy AI Command"); }
    std::string_view copyPassword() const { return text("复制密码", "Copy Password"); }
    // The Chinese uses the word of `secret`, not that of `value`, so the three labels must be
    // checked together when one is reworded.
    std::string_view copyValue() const { return text("复制密钥", "Copy Value"); }
    std::string_view copyUsername() const { return text("复制用户名", "Copy Username"); }
    // Separate from `copyTotp`: this one speaks of a verification code in general, the next names
    // TOTP.
    std::string_view copyCode() const { return text("复制验证码", "Copy Code"); }
    std::string_view copyTotp() const { return text("复制 TOTP", "Copy TOTP"); }
    std::string_view copyLink() const { return text("复制链接", "Copy Link"); }
    std::string_view openLink() const { return text("打开链接", "Open Link"); }
    std::string_view copyReference() const { return text("复制引用", "Copy Reference"); }
    std::string_view copyOtpauthUri() const { return text("复制 otpauth URI", "Copy otpauth URI"); }
    std::string_view pin() const { return text("置顶", "Pin"); }
    std::string_view unpin() const { return text("取消置顶", "Unpin"); }
    std::string_view reextractWithAI() const { return text("AI 重新提取", "Re-extract with AI"); }
    std::string_view service() const { return text("服务名称", "Service"); }
    // The Chinese here means a user account, while `addAccount` speaks of a mailbox; the shared
    // English word does not make the two interchangeable.
    std::string_view account() const { return text("账号", "Account"); }
    std::string_view secret() const { return text("密钥", "Secret"); }
    std::string_view importUri() const { return text("导入 URI", "Import URI"); }
    std::string_view digits() const { return text("位数", "Digits"); }
    std::string_view period() const { return text("周期", "Period"); }
    std::string_view algorithm() const { return text("算法", "Algorithm"); }
    std::string_view name() const { return text("名称", "Name"); }
    std::string_view value() const { return text("值", "Value"); }
    std::string_view domain() const { return text("域名", "Domain"); }
    std::string_view username() const { return text("用户名", "Username"); }
    std::string_view password() const { return text("密码", "Password"); }
    std::string_view totpSecret() const { return text("TOTP 密钥", "TOTP Secret"); }
    std::string_view note() const { return text("备注", "Note"); }
    std::string_view aiAccess() const { return text("AI 权限", "AI Access"); }
    // Shares its Chinese word with `mail` below. They stay two members because the English
    // differs, "Email" against "Mail", so merging them would change the English interface.
    std::string_view email() const { return text("邮箱", "Email"); }
    // The Chinese word means "server", a looser term than the English one.
    std::string_view host() const { return text("服务器", "Host"); }
    std::string_view port() const { return text("端口", "Port"); }
    std::string_view label() const { return text("标签", "Label"); }
    // The Chinese says "interface address", in the sense of an API's address.
    std::string_view baseURL() const { return text("接口地址", "Base URL"); }
    std::string_view model() const { return text("模型", "Model"); }
    std::string_view apiKey() const { return text("API Key", "API Key"); }
    // Under an address field that holds plain http to another machine.
    std::string_view unencryptedPasswordAddress() const {
        return text("此地址未加密，密码将以明文传输",
                    "This address is not encrypted: the password would travel in the clear");
    }
    // The counterpart of the password warning for a field whose address receives an API key. The
    // two sentences differ only in what is exposed, so a change of wording belongs in both.
    std::string_view unencryptedApiKeyAddress() const {
        return text("此地址未加密，API Key 将以明文传输",
                    "This address is not encrypted: the API key would travel in the clear");
    }
    std::string_view noTwoFAItems() const { return text("暂无 2FA", "No 2FA items"); }
    std::string_view noMailCodes() const { return text("暂无邮件验证码", "No mail codes"); }
    std::string_view noCredentials() const { return text("暂无凭据", "No credentials"); }
    // The Chinese uses the words of `accessLog`, so there the empty list and its title match,
    // while the English says "audit" here and "access" there.
    std::string_view noAuditRecords() const { return text("暂无访问记录", "No audit records"); }
    std::string_view tovrinLocked() const { return text("Tovrin 已锁定", "Tovrin Locked"); }
    std::string_view core() const { return text("核心", "Core"); }
    std::string_view securityAndTools() const { return text("安全与工具", "Security & Tools"); }
    std::string_view mail() const { return text("邮箱", "Mail"); }
    std::string_view ai() const { return text("AI", "AI"); }
    std::string_view general() const { return text("通用", "General"); }
    std::string_view sync() const { return text("同步", "Sync"); }
    std::string_view audit() const { return text("审计", "Audit"); }
    std::string_view backupAndCLI() const { return text("备份与 CLI", "Backup & CLI"); }
    std::string_view imapAccounts() const { return text("IMAP 邮箱", "IMAP Accounts"); }
    // The Chinese names a mailbox, so this label fits mail accounts only, although the English is
    // general.
    std::string_view addAccount() const { return text("添加邮箱", "Add Account"); }
    std::string_view aiExtraction() const { return text("AI 提取", "AI Extraction"); }
    std::string_view alertsAndHotkey() const { return text("提醒与快捷键", "Alerts & Hotkey"); }
    std::string_view security() const { return text("安全", "Security"); }
    std::string_view flashNewCodeInTray() const {
        return text("在托盘提示中闪现新验证码", "Flash new code in the tray tooltip");
    }
    // The key combination is written into both texts. If the shortcut changes, both literals must
    // change with it, as nothing here derives them from a setting.
    std::string_view globalShortcut() const {
        return text("全局快捷键 Alt+Space", "Global shortcut Alt+Space");
    }
    std::string_view requireAuthenticationToOpenPanel() const {
        return text("解锁面板需验证身份", "Require authentication to open the panel");
    }
    std::string_view showInFileManager() const {
        return text("在文件管理器中显示", "Show in file manager");
    }
    std::string_view language() const { return text("语言", "Language"); }
    std::string_view webDavSync() const { return text("WebDAV 同步", "WebDAV Sync"); }
    std::string_view dataFolder() const { return text("数据目录", "Data Folder"); }
    std::string_view encryptedBackup() const { return text("加密备份", "Encrypted Backup"); }
    std::string_view twoFAImportAndExport() const {
        return text("2FA 导入导出", "2FA Import & Export");
    }
    std::string_view accessLog() const { return text("访问记录", "Access Log"); }
    // The Chinese is the general word for an address, the same one the unencrypted-address
    // warnings use.
    std::string_view url() const { return text("地址", "URL"); }
    std::string_view encryptionPassphrase() const { return text("加密口令", "Passphrase"); }
    std::string_view enableSync() const { return text("启用同步", "Enable Sync"); }
    std::string_view autoSyncOnSave() const { return text("保存时自动同步", "Auto-Sync on Save"); }
    std::string_view syncNow() const { return text("立即同步", "Sync Now"); }
    std::string_view connected() const { return text("连接正常", "Connected"); }
    std::string_view lastSynced() const { return text("上次同步", "Last Synced"); }
    // Reads as the value beside `lastSynced` when there has been no sync: the Chinese says "not
    // yet synced", so it does not fit as a general "never".
    std::string_view never() const { return text("尚未同步", "Never"); }
    std::string_view notConfigured() const { return text("未配置", "Not Configured"); }
    std::string_view syncComplete() const { return text("同步完成", "Sync Complete"); }
    std::string_view syncFailed() const { return text("同步失败", "Sync Failed"); }
    std::string_view exportUnencryptedSecrets() const {
        return text("导出未加密的 2FA 明文？", "Export unencrypted 2FA secrets?");
    }
    // Each side is split into adjacent literals that the compiler joins into one. The space at the
    // end of a piece is part of the sentence and must stay when the text is rewrapped.
    std::string_view plaintextFileWarning() const {
        return text("导出文件包含所有 2FA "
                    "明文密钥，任何获取该文件的人均可生成验证码。导入其他应用后请立即彻底删除。",
                    "This file contains all 2FA secrets in plaintext—anyone with it can generate "
                    "your codes. Delete it immediately after importing.");
    }
    // The Chinese says "continue exporting", the English is the bare verb, so it works as the
    // answer to the question in `exportUnencryptedSecrets`.
    std::string_view continueExport() const { return text("继续导出", "Export"); }
    std::string_view copiedAICommand() const { return text("已复制 AI 命令", "Copied AI Command"); }
    // Tells two things at once: the copy itself succeeded, and the AI is denied at present. Use
    // `copiedAICommand` when only the first holds.
    std::string_view copiedAIDenied() const {
        return text("已复制 · 当前禁止 AI", "Copied · AI Denied");
    }
    std::string_view exportedPlaintextTwoFA() const {
        return text("已导出明文 2FA，请尽快删除", "Exported plaintext 2FA — delete after use");
    }
    std::string_view aiPrompt() const { return text("AI 提示词", "AI Prompt"); }
    std::string_view copyPrompt() const { return text("复制提示词", "Copy Prompt"); }
    std::string_view copiedAIPrompt() const { return text("已复制 AI 提示词", "Copied AI prompt"); }
    std::string_view unsavedChanges() const { return text("有未保存的更改", "Unsaved changes"); }
    std::string_view vaultUnreadable() const {
        return text("无法读取保管库", "The vault could not be read");
    }
    // A promise that the file was not changed, so show it only on paths that have written nothing.
    std::string_view vaultLeftUntouched() const {
        return text("文件保持原样，未被改动", "The file has been left untouched");
    }
    // A prefix for a path. The separator belongs to the text: a full-width colon without a space
    // in Chinese, a colon and a space in English. Callers append directly and add no space of
    // their own.
    std::string_view vaultFile() const { return text("文件：", "File: "); }
    // Also a prefix, to be followed by the reason. It states that nothing was changed, so it fits
    // only where the change was given up before any write.
    std::string_view changeRefusedVaultUnreadable() const {
        return text("无法读取保管库，未做更改：",
                    "The vault could not be read, nothing was changed: ");
    }
    // The standalone form, without a colon. `dataFolderCannotBeWritten` says the same in Chinese
    // but ends in a colon and expects details after it.
    std::string_view dataFolderNotWritable() const {
        return text("数据目录无法写入", "Data folder not writable");
    }
    std::string_view dataFolderCannotBeCreated() const {
        return text("无法创建数据目录：", "The data folder cannot be created: ");
    }
    std::string_view dataFolderCannotBeWritten() const {
        return text("数据目录无法写入：", "The data folder cannot be written: ");
    }

private:
    // Private, so outside code cannot pass a bare `true` or `false` whose meaning is not visible
    // at the call. `forPreferredLanguages` uses it once it has decided.
    explicit L10n(bool isEnglish) : isEnglish_(isEnglish) {}

    // The single choice behind the fixed labels. It returns one of its arguments without copying,
    // so pass only literals or text that outlives the result; a temporary string would leave the
    // view dangling. Chinese comes first, as in `pick`.
    std::string_view text(std::string_view zh, std::string_view en) const {
        return isEnglish_ ? en : zh;
    }

    // The whole state. Equality compares this flag alone, so an object made from `system` equals
    // one made from `zh` when the environment asks for Chinese. The initial value means Chinese
    // and stays if the constructor's switch matches no case.
    bool isEnglish_ = false;
};

} // namespace tovrin
