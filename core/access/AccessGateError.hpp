#pragma once

#include "core/base/CoreError.hpp"

#include <string>

namespace tovrin {

// A refused access to a credential. The description is the carried text,
// which the caller shows or prints as it is.
class AccessGateError : public CoreError {
public:
    enum class Code { denied, cancelled };

    AccessGateError(Code code, std::string text) : code_(code), text_(std::move(text)) {}

    Code code() const { return code_; }
    const std::string& text() const { return text_; }
    std::string description() const override { return text_; }

    bool operator==(const AccessGateError& other) const {
        return code_ == other.code_ && text_ == other.text_;
    }

private:
    Code code_;
    std::string text_;
};

} // namespace tovrin
