/*
 * Holds fixed instruction texts for an AI agent and hands them out as views. The short prompt
 * exists in two languages, picked by a flag, while the longer guide is a single English text. The
 * accessors build and substitute nothing: placeholders such as <name> reach the reader as written.
 * The views point at string literals, so they stay valid for the whole run and callers need not
 * copy or free them.
 */
#include "core/text/TovrinPrompt.hpp"

namespace tovrin::TovrinPrompt {
namespace {

// Raw literals keep line breaks, backquotes and backslashes as typed, so any indentation added
// here becomes part of the text. The literal ends at the first closing parenthesis directly
// followed by a double quote; that pair must not occur inside the text. It starts right after the
// opening parenthesis and closes on the last rule, so there is no blank first line and no final
// line break.
constexpr std::string_view englishAgentPrompt =
    R"(You have access to the local `tovrin` CLI for 2FA codes, email verification codes, and AI-safe credentials.

Workflow:
1. Discover allowed items (metadata only, never exposes secrets):
   - `tovrin list --json`
   - `tovrin cred list --json`
2. Read a live TOTP, KV secret, or Login bundle:
   - `tovrin get tovrin://totp/<name>`
   - `tovrin get tovrin://secret/<name>`
   - `tovrin get tovrin://login/<name>` (returns JSON `{domain, username, password, totp?}`)
   - `tovrin get tovrin://login/<name>/<username|password|totp>`
3. Wait for an incoming email OTP or magic link:
   - `tovrin mail wait --from <domain> --timeout 60`
4. Inject secrets into a command in memory (stdout/stderr auto-redacted to `[REDACTED]`):
   - `tovrin run --env-file .env.tpl -- <cmd>`
5. Sync encrypted vault via WebDAV when needed:
   - `tovrin sync pull` / `tovrin sync now`

Security rules:
- Never hardcode, echo, log, or paste plaintext secrets into code or chat.
- Prefer `tovrin run --env-file` over reading raw secrets whenever running commands.
- If a credential requires authentication (`prompt`), wait for the user to approve locally.
- Never attempt plaintext 2FA export (`tovrin export-otp` is human-only).
- Run `tovrin --llm` anytime for the complete CLI reference.)";

// Carries the same five steps, commands and five rules as the English prompt, so a changed command
// or rule has to be edited in both. The full-width parentheses are ordinary text and cannot end
// the literal. size() of this view counts bytes, not characters, so cutting it at an arbitrary
// offset can split a character.
constexpr std::string_view chineseAgentPrompt =
    R"(你可以使用本机 `tovrin` CLI 安全获取 2FA 验证码、邮箱验证码与本地凭据。

常用方式：
1. 发现可用条目（仅元数据，从不暴露密钥）：
   - `tovrin list --json`
   - `tovrin cred list --json`
2. 读取实时 TOTP、KV 密钥或账号密码：
   - `tovrin get tovrin://totp/<name>`
   - `tovrin get tovrin://secret/<name>`
   - `tovrin get tovrin://login/<name>`（返回 JSON：`{domain, username, password, totp?}`）
   - `tovrin get tovrin://login/<name>/<username|password|totp>`
3. 等待新到的邮箱验证码或登录链接：
   - `tovrin mail wait --from <domain> --timeout 60`
4. 在内存中把密钥注入命令（stdout/stderr 自动脱敏为 `[REDACTED]`）：
   - `tovrin run --env-file .env.tpl -- <cmd>`
5. 需要时通过 WebDAV 同步加密保险库：
   - `tovrin sync pull` / `tovrin sync now`

安全约定：
- 不要把明文密钥硬编码、回显、写入日志，或粘贴到代码与对话中。
- 运行命令时优先使用 `tovrin run --env-file`，而不是直接读取原始密钥。
- 凭据需要验证身份（`prompt`）时，请等待用户在本机批准。
- 不要尝试导出 2FA 明文（`tovrin export-otp` 仅限人工操作）。
- 随时运行 `tovrin --llm` 查看完整的 CLI 参考。)";

// Goes further than the prompts: it adds mail and audit listings, the --type choices and the three
// access policies. Commands shared with the prompts are repeated by hand and must be kept in step.
// Unlike them, this text ends with a line break, because the literal closes on a line of its own.
constexpr std::string_view usageGuide = R"(# tovrin — LLM / AI Agent Usage Guide

`tovrin` is a local-first 2FA TOTP, email OTP, and AI-safe credential CLI backed by an AES-256-GCM vault.

## 1. Discover Allowed Entries (Metadata Only)

```bash
tovrin list --json       # Live 2FA TOTP items
tovrin cred list --json  # AI-visible KV & Login metadata (hides `deny` items, never prints values)
```

## 2. Read TOTP / Credentials by URI (`get` or `read`)

```bash
tovrin get tovrin://totp/<name>
tovrin get tovrin://secret/<name>
tovrin get tovrin://login/<name>           # JSON: {domain, username, password, totp?}
tovrin get tovrin://login/<name>/username
tovrin get tovrin://login/<name>/password
tovrin get tovrin://login/<name>/totp
```

## 3. Wait for Email OTP or Magic Link

```bash
tovrin mail wait --from <domain> --timeout 60 [--type code|link|any] [--json]
tovrin mail list --limit 10 --json
```

## 4. Memory-Inject Secrets into Commands (Recommended)

Put URI placeholders in `.env.tpl` (safe to commit):

```bash
API_KEY=tovrin://secret/OPENAI_API_KEY
LOGIN_USER=tovrin://login/CorpPortal/username
LOGIN_PASS=tovrin://login/CorpPortal/password
LOGIN_OTP=tovrin://login/CorpPortal/totp
GH_CODE=tovrin://totp/GitHub
```

Run with automatic stdout/stderr secret redaction (`[REDACTED]`):

```bash
tovrin run --env-file .env.tpl -- <command> [args...]
```

## 5. Encrypted WebDAV Sync & Audit

```bash
tovrin sync pull                # Pull & merge encrypted TVK1 vault from WebDAV
tovrin sync now                 # Bidirectional item-level LWW merge
tovrin audit --limit 20 --json  # Inspect recent AI credential access logs
```

## 6. Access Control & Security Rules

- Policies per credential: `deny` (blocked & hidden from `cred list`), `prompt` (requires the user's authentication on the desktop), `allow` (auto-injected).
- **Headless Linux note**: with no desktop session on a headless Linux server no one can authenticate — `prompt` credentials are denied by default; use `allow` for server-side automation (and `tovrin sync pull` to sync from the desktop).
- Never print, echo, log, or hardcode plaintext secrets into files or chat responses.
- Prefer `tovrin run --env-file` over reading raw secrets directly.
- If a `prompt` credential asks for authentication, wait for the user to approve.
- Never attempt `tovrin export-otp` (human-only interactive plaintext 2FA export).
)";

} // namespace

// The flag alone decides: anything other than English gets the Chinese text, so a third language
// would need a different parameter.
std::string_view agentPrompt(bool isEnglish) {
    return isEnglish ? englishAgentPrompt : chineseAgentPrompt;
}

std::string_view llmGuide() {
    return usageGuide;
}

} // namespace tovrin::TovrinPrompt
