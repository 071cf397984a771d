/*
 * Builds the errors that carry data and gives each kind its user-facing text. The HTTP body is
 * shown whole, since it was cut earlier, while an undecodable reply is limited here to 160
 * characters.
 */
#include "core/ai/AIExtractorError.hpp"

#include "core/base/Text.hpp"

namespace tovrin {

AIExtractorError AIExtractorError::httpError(int status, std::string body) {
    return AIExtractorError(Kind::httpError, status, std::move(body));
}

AIExtractorError AIExtractorError::invalidJSON(std::string text) {
    return AIExtractorError(Kind::invalidJSON, 0, std::move(text));
}

std::string AIExtractorError::description() const {
    switch (kind_) {
    case Kind::httpError:
        return "AI 接口请求失败 (HTTP " + std::to_string(status_) + ")：" + text_;
    case Kind::invalidJSON:
        return "AI 返回的 JSON 无法解析：" + text::prefixCharacters(text_, 160);
    case Kind::notConfigured:
        return "未配置 AI 接口（请在设置或 CLI 中配置 Base URL、Model 与 API Key）";
    case Kind::invalidURL:
        return "AI 接口地址格式无效";
    case Kind::emptyResponse:
        return "AI 未返回内容";
    }
    // Each enumerator returns above; this covers a value outside the enum.
    return "AI 未返回内容";
}

} // namespace tovrin
