/*
 * Builds each kind of error through its own factory, the constructor being private, and turns the
 * kind and its carried text into a readable description.
 */
#include "core/totp/TotpError.hpp"

namespace tovrin {

TotpError TotpError::invalidURI(std::string detail) {
    return TotpError(Kind::invalidURI, std::move(detail));
}

TotpError TotpError::invalidMigrationPayload(std::string detail) {
    return TotpError(Kind::invalidMigrationPayload, std::move(detail));
}

TotpError TotpError::encryptedBackupUnsupported(std::string text) {
    return TotpError(Kind::encryptedBackupUnsupported, std::move(text));
}

TotpError TotpError::invalidBase32() {
    // The empty text makes any two errors of this kind compare equal.
    return TotpError(Kind::invalidBase32, {});
}

std::string TotpError::description() const {
    // The prefixes end in a full-width colon followed directly by the detail.
    switch (kind_) {
    case Kind::invalidURI:
        return "无效的 otpauth URI：" + detail_;
    case Kind::invalidMigrationPayload:
        return "无法解析 Google Authenticator 迁移码：" + detail_;
    case Kind::encryptedBackupUnsupported:
        return detail_;
    case Kind::invalidBase32:
        return "无效的 Base32 密钥";
    }
    // Reached only if kind_ holds no listed enumerator.
    return {};
}

} // namespace tovrin
