#pragma once

#include "core/base/CoreError.hpp"

namespace tovrin {

// Failures of the vault envelopes. A wrong key or passphrase is deliberately
// not told apart from a damaged file.
class VaultCryptoError : public CoreError {
public:
    enum class Code { invalidEnvelope, decryptionFailed, keyDerivationFailed };

    explicit VaultCryptoError(Code code) : code_(code) {}

    Code code() const { return code_; }
    std::string description() const override;

    bool operator==(const VaultCryptoError& other) const { return code_ == other.code_; }

private:
    Code code_;
};

// A key that AES-256 cannot take (anything but 32 bytes), handed to a seal.
// Keys made by generateKey or deriveKey never raise it.
class CipherKeyError : public CoreError {
public:
    std::string description() const override { return "加密密钥长度无效"; }
};

} // namespace tovrin
