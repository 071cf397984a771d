#pragma once

#include "core/base/CoreError.hpp"

namespace tovrin {

class MailSyncError : public CoreError {
public:
    enum class Kind { noEnabledAccounts, waitTimeout };

    explicit MailSyncError(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    std::string description() const override;

private:
    Kind kind_;
};

} // namespace tovrin
