#pragma once

#include "core/base/CoreError.hpp"

#include <string>

namespace tovrin {

// Failures of the vault's files. File texts name the path and the system's
// reason, never the contents.
class VaultRepositoryError : public CoreError {
public:
    enum class Code {
        readFailed,
        writeFailed,
        directoryCreationFailed,
        // vault.enc exists but .master.key is missing or holds no key: a
        // stored vault is never paired with a new key.
        keyUnavailable,
        // The text about to be sealed does not read back as the vault.
        verificationFailed,
    };

    explicit VaultRepositoryError(Code code, std::string detail = {})
        : code_(code), detail_(std::move(detail)) {}

    Code code() const { return code_; }
    std::string description() const override;

private:
    Code code_;
    std::string detail_;
};

} // namespace tovrin
