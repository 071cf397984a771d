#include "core/base/CryptoLibrary.hpp"

#include <dlfcn.h>

namespace tovrin {
namespace {

// The name the linker records for the libcrypto we build against.
constexpr const char* libraryName = "libcrypto.so.3";

void* symbol(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (address == nullptr) {
        throw CryptoLibraryError(std::string("缺少 ") + name);
    }
    return address;
}

template <class Function> void resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(symbol(library, name));
}

CryptoLibrary open() {
    // Never closed: its contexts and its random generator's state live for
    // the process.
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        throw CryptoLibraryError(reason != nullptr ? reason : "");
    }
    CryptoLibrary crypto{};
    decltype(&OPENSSL_init_crypto) initCrypto = nullptr;
    resolve(library, "OPENSSL_init_crypto", initCrypto);
    resolve(library, "EVP_CIPHER_CTX_new", crypto.cipherContextNew);
    resolve(library, "EVP_CIPHER_CTX_free", crypto.cipherContextFree);
    resolve(library, "EVP_CIPHER_CTX_ctrl", crypto.cipherContextCtrl);
    resolve(library, "EVP_aes_256_gcm", crypto.aes256Gcm);
    resolve(library, "EVP_EncryptInit_ex", crypto.encryptInit);
    resolve(library, "EVP_EncryptUpdate", crypto.encryptUpdate);
    resolve(library, "EVP_EncryptFinal_ex", crypto.encryptFinal);
    resolve(library, "EVP_DecryptInit_ex", crypto.decryptInit);
    resolve(library, "EVP_DecryptUpdate", crypto.decryptUpdate);
    resolve(library, "EVP_DecryptFinal_ex", crypto.decryptFinal);
    resolve(library, "EVP_sha256", crypto.sha256);
    resolve(library, "PKCS5_PBKDF2_HMAC", crypto.pbkdf2Hmac);
    resolve(library, "EVP_MAC_fetch", crypto.macFetch);
    resolve(library, "EVP_MAC_free", crypto.macFree);
    resolve(library, "EVP_MAC_CTX_new", crypto.macContextNew);
    resolve(library, "EVP_MAC_CTX_free", crypto.macContextFree);
    resolve(library, "EVP_MAC_CTX_set_params", crypto.macContextSetParams);
    resolve(library, "EVP_MAC_init", crypto.macInit);
    resolve(library, "EVP_MAC_update", crypto.macUpdate);
    resolve(library, "EVP_MAC_final", crypto.macFinal);
    resolve(library, "OSSL_PARAM_construct_utf8_string", crypto.paramUtf8String);
    resolve(library, "OSSL_PARAM_construct_end", crypto.paramEnd);
    resolve(library, "RAND_bytes", crypto.randomBytes);
    resolve(library, "X509_STORE_load_file", crypto.storeLoadFile);
    // Without OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, OpenSSL's first use also
    // registers the error texts of each of its libraries, one small function
    // per library spread over its code, and that keeps about 0.45 MiB more
    // of it resident for good. None of our own errors shows those texts. The
    // TLS library still registers its own and the common ones when a
    // connection is first set up; only a reason from one of the other
    // libraries (a malformed certificate file, say) then reads as a number.
    // The configuration file is read as usual, since it may hold the
    // system's TLS policy. A failure here shows in the first real call,
    // which reports it.
    static_cast<void>(initCrypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr));
    return crypto;
}

} // namespace

std::string CryptoLibraryError::description() const {
    return std::string("无法加载加密库 ") + libraryName + (reason_.empty() ? "" : "：" + reason_);
}

const CryptoLibrary& CryptoLibrary::get() {
    // A failed load throws out of the initialisation, so the next call tries
    // again.
    static const CryptoLibrary crypto = open();
    return crypto;
}

} // namespace tovrin
