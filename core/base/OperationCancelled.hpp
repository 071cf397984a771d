#pragma once

#include "core/base/CoreError.hpp"

namespace tovrin {

// A long-running operation stopped because its caller asked it to
// (std::stop_token).
class OperationCancelled : public CoreError {
public:
    std::string description() const override { return "操作已取消"; }
};

} // namespace tovrin
