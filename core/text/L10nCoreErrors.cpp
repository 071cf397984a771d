// The English side of the descriptions that the core's errors (and the
// platform layers' few) carry in Chinese. The core keeps one language so that
// stored texts (an account's lastError, the sync's lastError) and the
// command-line tool stay as they are; the interface translates when it shows
// them.
#include "core/text/L10n.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace tovrin {
namespace {

// "{}" stands for a part the error carries (a server's words, a path, a
// number, a nested description); it is carried over, itself translated when
// it is a known text. Several patterns may match a text: the one with the
// most fixed text wins, so "超过 {} 字节" beats "超过 {}".
struct Translation {
    std::string_view zh;
    std::string_view en;
};

constexpr Translation translations[] = {
    // TOTP: otpauth URIs, migration links, plaintext imports, Base32
    {"无效的 otpauth URI：{}", "Invalid otpauth URI: {}"},
    {"无法解析 Google Authenticator 迁移码：{}",
     "Could not read the Google Authenticator migration link: {}"},
    {"无效的 Base32 密钥", "Invalid Base32 secret"},
    {"格式错误", "malformed"},
    {"scheme 必须为 otpauth://", "the scheme must be otpauth://"},
    {"暂仅支持 TOTP（收到 {}）", "only TOTP is supported (got {})"},
    {"缺少 secret 参数", "missing secret parameter"},
    {"第 {} 行", "line {}"},
    {"文件不是有效的 UTF-8 文本", "the file is not valid UTF-8 text"},
    {"无法解析 2FAS JSON 文件：{}", "could not read the 2FAS JSON file: {}"},
    {"未在 2FAS 文件中找到有效的 TOTP 条目", "no valid TOTP entries in the 2FAS file"},
    {"这是加密的 2FAS 备份，请先在 2FAS 中导出无密码明文文件",
     "This is an encrypted 2FAS backup: export an unencrypted file from 2FAS first"},
    {"缺少 data 参数", "missing data parameter"},
    {"Base64 解码失败", "Base64 decoding failed"},
    {"未找到有效的 TOTP 条目", "no valid TOTP entries found"},
    {"Protobuf 数据截断", "Protobuf data truncated"},
    {"Protobuf varint 溢出", "Protobuf varint overflow"},
    {"Protobuf 长度越界", "Protobuf length out of bounds"},
    {"不支持的 wireType {}", "unsupported wireType {}"},
    {"截断", "truncated"},
    {"HMAC 计算失败", "HMAC computation failed"},
    {"二维码中未包含有效的 otpauth:// 信息", "The QR code holds no valid otpauth:// data"},
    {"无法读取截图文件", "Could not read the screenshot file"},

    // Vault files and their encryption
    {"加密文件格式无效", "Invalid encrypted file format"},
    {"解密失败（密钥或密码不正确，或文件已损坏）",
     "Decryption failed (wrong key or passphrase, or the file is damaged)"},
    {"密钥派生失败", "Key derivation failed"},
    {"加密密钥长度无效", "Invalid encryption key length"},
    {"读取文件失败：{}", "Could not read the file: {}"},
    {"写入文件失败：{}", "Could not write the file: {}"},
    {"创建数据目录失败：{}", "Could not create the data folder: {}"},
    {"本地密钥文件 .master.key 缺失或无效，无法打开已有的保险库",
     "The local key file .master.key is missing or invalid: the existing vault cannot be opened"},
    {"保存前的校验未通过：编码后的数据读回与保险库不一致，未写入",
     "The check before saving failed: the encoded vault does not read back the same; nothing "
     "was written"},
    {"系统随机数生成失败", "The system's random number generator failed"},

    // Stored documents
    {"数据缺少字段：{}", "Missing field: {}"},
    {"数据字段为空：{}", "Empty field: {}"},
    {"数据字段类型不符：{}", "Field of the wrong type: {}"},
    {"数据已损坏：{}", "Damaged data: {}"},
    {"顶层", "top level"},
    {"不是有效的 JSON", "not valid JSON"},
    {"数值超出范围", "number out of range"},
    {"日期格式无效", "invalid date format"},
    {"无法识别的取值", "unrecognised value"},

    // HTTP (WebDAV and the AI service)
    {"无效的 HTTP 请求", "Invalid HTTP request"},
    {"只支持 http 与 https 地址", "Only http and https addresses are supported"},
    {"请求超时", "The request timed out"},
    {"请求已取消", "The request was cancelled"},
    {"无法连接到服务器", "Could not connect to the server"},
    {"TLS 安全连接失败", "TLS connection failed"},
    {"重定向次数过多", "Too many redirects"},
    {"服务器的回应过大", "The server's response is too large"},
    {"服务器的回应头过大", "The server's reply headers are too large"},
    {"网络请求失败", "Network request failed"},
    {"超过 {} 字节", "over {} bytes"},
    {"超过 {}", "over {}"},
    {"libcurl 缺少 {}", "libcurl lacks {}"},
    {"无法加载 {}", "Could not load {}"},
    {"libcurl 初始化失败", "libcurl could not be initialised"},

    // WebDAV sync
    {"无效的 WebDAV 地址：{}", "Invalid WebDAV URL: {}"},
    {"WebDAV 网络错误：{}", "WebDAV network error: {}"},
    {"远端加密快照解析失败：{}", "Could not read the remote encrypted snapshot: {}"},
    {"WebDAV 同步未配置（需要地址与加密口令）",
     "WebDAV sync is not configured (it needs a URL and a passphrase)"},
    {"WebDAV 并发写入冲突，重试后仍失败", "WebDAV write conflict: retries did not resolve it"},

    // IMAP
    {"IMAP 连接失败：{}", "IMAP connection failed: {}"},
    {"IMAP 协议解析错误：{}", "IMAP protocol error: {}"},
    {"IMAP 服务器拒绝：{}", "IMAP server refused: {}"},
    {"无效的 IMAP 服务器地址或端口", "Invalid IMAP server address or port"},
    {"IMAP 连接或读取超时", "IMAP connection or read timed out"},
    {"IMAP 用户名或密码不能包含换行符或空字符",
     "IMAP user name and password must not contain line breaks or NUL characters"},
    {"IMAP 错误", "IMAP error"},
    {"无法设置 TLS 主机名校验", "could not set up TLS host name verification"},
    {"连接已断开", "the connection was closed"},
    {"连接未建立", "not connected"},
    {"服务器提前关闭连接", "the server closed the connection early"},
    {"未收到数据", "no data received"},
    {"异常欢迎头：{}", "unexpected greeting: {}"},
    {"响应行过长", "response line too long"},
    {"响应过大", "response too large"},
    {"字面量过大", "literal too large"},

    // Mail sync
    {"未配置已启用的 IMAP 邮箱账号", "No enabled IMAP account is configured"},
    {"等待超时，未收到匹配的邮箱验证码", "Timed out waiting for a matching mail code"},
    {"邮箱同步失败", "Mail sync failed"},
    {"未找到该邮件记录", "Mail record not found"},

    // AI extraction
    {"AI 接口请求失败 (HTTP {})：{}", "AI request failed (HTTP {}): {}"},
    {"AI 返回的 JSON 无法解析：{}", "Could not read the AI's JSON reply: {}"},
    {"未配置 AI 接口（请在设置或 CLI 中配置 Base URL、Model 与 API Key）",
     "AI is not configured (set Base URL, Model and API Key in Settings or the CLI)"},
    {"AI 接口地址格式无效", "Invalid AI base URL"},
    {"AI 未返回内容", "The AI returned nothing"},

    // Patterns, cancellation
    {"正则表达式无效", "Invalid regular expression"},
    {"正则表达式匹配超时", "Regular expression timed out"},
    {"操作已取消", "Operation cancelled"},

    // Launch at login
    {"无法确定用户配置目录（HOME 未设置）",
     "Cannot find the user's config folder (HOME is not set)"},
    {"程序路径含有换行，无法写入自启动项",
     "The program path holds a line break: the autostart entry cannot be written"},
    {"无法写入自启动项：{}", "Could not write the autostart entry: {}"},
    {"无法删除自启动项：{}", "Could not remove the autostart entry: {}"},
};

constexpr std::string_view hole = "{}";
constexpr std::string_view openParenthesis = "（";
constexpr std::string_view closeParenthesis = "）";
// Descriptions nest (a sync error around a network error around a cause);
// no real one goes deeper than this.
constexpr int maximumDepth = 6;

std::vector<std::string_view> pieces(std::string_view pattern) {
    std::vector<std::string_view> result;
    for (std::size_t at = pattern.find(hole); at != std::string_view::npos;
         at = pattern.find(hole)) {
        result.push_back(pattern.substr(0, at));
        pattern.remove_prefix(at + hole.size());
    }
    result.push_back(pattern);
    return result;
}

struct Match {
    std::size_t fixedLength = 0;
    std::vector<std::string_view> parts; // what the holes stand for, in order
};

// `text` read as `pattern`: its fixed pieces in order, each hole standing
// for the shortest text up to the next piece (possibly none).
std::optional<Match> match(std::string_view pattern, std::string_view text) {
    const std::vector<std::string_view> fixed = pieces(pattern);
    Match found;
    for (const std::string_view piece : fixed) {
        found.fixedLength += piece.size();
    }
    if (fixed.size() == 1) {
        return text == pattern ? std::optional(found) : std::nullopt;
    }
    const std::string_view last = fixed.back();
    if (text.size() < found.fixedLength || !text.starts_with(fixed.front()) ||
        !text.ends_with(last)) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(fixed.front().size());
    rest.remove_suffix(last.size());
    for (std::size_t index = 1; index + 1 < fixed.size(); ++index) {
        const std::size_t at = rest.find(fixed[index]);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        found.parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + fixed[index].size());
    }
    found.parts.push_back(rest);
    return found;
}

std::string english(std::string_view text, int depth);

// Whether `word` is an ordinary capitalised word ("The", "Could"), not a
// name or an acronym ("TLS", "IMAP", "Base64", "WebDAV").
bool isCapitalisedWord(std::string_view word) {
    if (word.size() < 2 || !std::isupper(static_cast<unsigned char>(word.front()))) {
        return false;
    }
    return std::all_of(word.begin() + 1, word.end(),
                       [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// A translated text inside another reads on in lower case ("…: the request
// timed out"); names and acronyms keep their capitals.
std::string nested(std::string_view text, int depth) {
    std::string translated = english(text, depth + 1);
    const std::string_view first = std::string_view(translated).substr(0, translated.find(' '));
    if (translated != text && isCapitalisedWord(first)) {
        translated[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(translated[0])));
    }
    return translated;
}

std::string filled(std::string_view pattern, const std::vector<std::string_view>& parts,
                   int depth) {
    std::string result;
    std::size_t next = 0;
    for (std::size_t at = pattern.find(hole); at != std::string_view::npos;
         at = pattern.find(hole)) {
        result += pattern.substr(0, at);
        result += nested(parts[next++], depth);
        pattern.remove_prefix(at + hole.size());
    }
    result += pattern;
    return result;
}

// "X（Y）", the form in which the core adds a cause to a text (a path and
// the system's reason, a request failure and curl's): each side translated
// on its own, in ASCII parentheses.
std::optional<std::string> withCause(std::string_view text, int depth) {
    if (!text.ends_with(closeParenthesis)) {
        return std::nullopt;
    }
    const std::size_t open = text.rfind(openParenthesis);
    if (open == std::string_view::npos || open == 0) {
        return std::nullopt;
    }
    const std::string_view head = text.substr(0, open);
    const std::string_view cause =
        text.substr(open + openParenthesis.size(),
                    text.size() - open - openParenthesis.size() - closeParenthesis.size());
    return english(head, depth + 1) + " (" + nested(cause, depth) + ")";
}

std::string english(std::string_view text, int depth) {
    if (depth > maximumDepth || text.empty()) {
        return std::string(text);
    }
    const Translation* best = nullptr;
    Match bestMatch;
    for (const Translation& translation : translations) {
        if (auto found = match(translation.zh, text);
            found && (!best || found->fixedLength > bestMatch.fixedLength)) {
            best = &translation;
            bestMatch = std::move(*found);
        }
    }
    if (best) {
        return filled(best->en, bestMatch.parts, depth);
    }
    return withCause(text, depth).value_or(std::string(text));
}

} // namespace

std::string L10n::coreError(std::string_view description) const {
    return isEnglish_ ? english(description, 0) : std::string(description);
}

} // namespace tovrin
