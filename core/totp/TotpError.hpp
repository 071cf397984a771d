#pragma once

#include "core/base/CoreError.hpp"

#include <string>

namespace tovrin {

// The error of every TotpEngine operation: reading otpauth URIs, migration
// links and import files, and decoding Base32.
class TotpError : public CoreError {
public:
    enum class Kind {
        invalidURI,                 // carries a detail text
        invalidMigrationPayload,    // carries a detail text
        encryptedBackupUnsupported, // carries the whole text shown
        invalidBase32
    };

    static TotpError invalidURI(std::string detail);
    static TotpError invalidMigrationPayload(std::string detail);
    static TotpError encryptedBackupUnsupported(std::string text);
    static TotpError invalidBase32();

    Kind kind() const { return kind_; }
    // The carried text; empty for invalidBase32.
    const std::string& detail() const { return detail_; }
    std::string description() const override;

    // Same case with equal texts.
    bool operator==(const TotpError& other) const {
        return kind_ == other.kind_ && detail_ == other.detail_;
    }

private:
    TotpError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

} // namespace tovrin
