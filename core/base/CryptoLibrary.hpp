#pragma once

#include "core/base/CoreError.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <openssl/x509_vfy.h>
#include <string>

namespace tovrin {

// libcrypto could not be opened, or lacks a function the core calls. The
// text names the library and the loader's reason.
class CryptoLibraryError : public CoreError {
public:
    explicit CryptoLibraryError(std::string reason) : reason_(std::move(reason)) {}
    std::string description() const override;

private:
    std::string reason_;
};

// OpenSSL's crypto library for the vault, the CSPRNG, the TOTP HMAC and the
// HTTP client's extra certificate authority, opened the first time one of
// them runs. Nothing before the tray icon docks needs it, and loading it with
// the program (its size, and its own relocations bound at start) was the
// larger part of the start's cost beyond Qt's.
struct CryptoLibrary {
    decltype(&EVP_CIPHER_CTX_new) cipherContextNew;
    decltype(&EVP_CIPHER_CTX_free) cipherContextFree;
    decltype(&EVP_CIPHER_CTX_ctrl) cipherContextCtrl;
    decltype(&EVP_aes_256_gcm) aes256Gcm;
    decltype(&EVP_EncryptInit_ex) encryptInit;
    decltype(&EVP_EncryptUpdate) encryptUpdate;
    decltype(&EVP_EncryptFinal_ex) encryptFinal;
    decltype(&EVP_DecryptInit_ex) decryptInit;
    decltype(&EVP_DecryptUpdate) decryptUpdate;
    decltype(&EVP_DecryptFinal_ex) decryptFinal;
    decltype(&EVP_sha256) sha256;
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2Hmac;
    decltype(&EVP_MAC_fetch) macFetch;
    decltype(&EVP_MAC_free) macFree;
    decltype(&EVP_MAC_CTX_new) macContextNew;
    decltype(&EVP_MAC_CTX_free) macContextFree;
    decltype(&EVP_MAC_CTX_set_params) macContextSetParams;
    decltype(&EVP_MAC_init) macInit;
    decltype(&EVP_MAC_update) macUpdate;
    decltype(&EVP_MAC_final) macFinal;
    decltype(&OSSL_PARAM_construct_utf8_string) paramUtf8String;
    decltype(&OSSL_PARAM_construct_end) paramEnd;
    decltype(&RAND_bytes) randomBytes;
    decltype(&X509_STORE_load_file) storeLoadFile;

    // Opened and started once per process, from any thread; a
    // CryptoLibraryError when it cannot be, and the next call tries again.
    static const CryptoLibrary& get();
};

} // namespace tovrin
