#pragma once

#include "core/base/CoreError.hpp"

#include <string>

namespace tovrin {

// A failure of the chat endpoint or of its reply. The description is shown
// to the user as it is.
class AIExtractorError : public CoreError {
public:
    enum class Kind { httpError, invalidJSON, notConfigured, invalidURL, emptyResponse };

    // `body` is the start of the answer's body, already cut to length.
    static AIExtractorError httpError(int status, std::string body);
    // `text` is the cleaned reply that did not decode.
    static AIExtractorError invalidJSON(std::string text);
    static AIExtractorError notConfigured() { return AIExtractorError(Kind::notConfigured); }
    static AIExtractorError invalidURL() { return AIExtractorError(Kind::invalidURL); }
    static AIExtractorError emptyResponse() { return AIExtractorError(Kind::emptyResponse); }

    Kind kind() const { return kind_; }
    // The HTTP status of an httpError, else 0.
    int status() const { return status_; }
    // The body of an httpError or the reply of an invalidJSON, else empty.
    const std::string& text() const { return text_; }

    std::string description() const override;

private:
    explicit AIExtractorError(Kind kind, int status = 0, std::string text = {})
        : kind_(kind), status_(status), text_(std::move(text)) {}

    Kind kind_;
    int status_;
    std::string text_;
};

} // namespace tovrin
