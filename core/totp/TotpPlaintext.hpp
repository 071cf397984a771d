#pragma once

#include "core/base/Date.hpp"
#include "core/model/TotpItem.hpp"
#include "core/totp/TotpPlaintextFormat.hpp"

#include <string>
#include <string_view>
#include <vector>

// Reading and writing TOTP secrets in the plaintext forms other authenticator
// apps use: a list of otpauth:// URIs (on import also migration links, bare
// Base32 secrets, blank lines and "#" comments) and the 2FAS JSON backup.
// Every failure is a TotpError; an import returns all its items or throws.
namespace tovrin::TotpEngine {

// The bytes of a chosen file: strict UTF-8, then parseImportText.
std::vector<TotpItem> importPlaintext(std::string_view bytes, const Clock& clock = systemNow);

// A whole file's text or a scanned QR code's payload. A text that starts with
// "{" is a 2FAS backup; any other text is read line by line.
std::vector<TotpItem> parseImportText(std::string_view text, const Clock& clock = systemNow);

// A 2FAS backup document; gives at least one item.
std::vector<TotpItem> parseTwoFASBackup(std::string_view text, const Clock& clock = systemNow);

// The items as a URI list (LF after each URI) or as a 2FAS backup (sorted
// keys, indented). The result holds every secret in the clear: write it only
// where the user asked for it.
std::string exportPlaintext(const std::vector<TotpItem>& items, TotpPlaintextFormat format,
                            const Clock& clock = systemNow);

} // namespace tovrin::TotpEngine
