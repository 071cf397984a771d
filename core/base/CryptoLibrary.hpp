#pragma once

namespace tovrin {

// Starts OpenSSL's crypto library for the vault, the CSPRNG and the TOTP
// HMAC; call it before their first OpenSSL call. Only the first call in the
// process does anything.
void startCryptoLibrary();

} // namespace tovrin
