#include "core/base/CryptoLibrary.hpp"

#include <openssl/crypto.h>

namespace tovrin {

void startCryptoLibrary() {
    // Without this, OpenSSL's first use also registers the error texts of
    // each of its libraries, one small function per library spread over its
    // code, and that keeps about 0.45 MiB more of it resident for good. None
    // of our own errors shows those texts. The TLS library still registers
    // its own and the common ones when a connection is first set up; only a
    // reason from one of the other libraries (a malformed certificate file,
    // say) then reads as a number. The configuration file is read as usual,
    // since it may hold the system's TLS policy. A failure here shows in the
    // first real call, which reports it.
    static const int started = OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr);
    static_cast<void>(started);
}

} // namespace tovrin
