/*
 * Builds a small chain of trust with OpenSSL: a CA certificate signed by its own key, then a
 * server certificate signed by the CA's key. The order matters, because the second takes its
 * issuer name and signature from the first. The CA goes to a PEM file in a fresh temporary folder,
 * the server pair into a TLS server context. A failed check throws with the name of its step, and
 * the destructor deletes the folder.
 */
#include "net/TestCertificates.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace tovrin::testing {
namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Certificate = std::unique_ptr<X509, CertificateDeleter>;

void check(bool ok, const char* step) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificates: ") + step);
    }
}

void addExtension(X509* certificate, X509V3_CTX& context, int nid, const char* value) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1, "extension");
    // X509_add_ext stores a copy, so the extension made here still has to be freed.
    X509_EXTENSION_free(extension);
}

// `issuer` none: self-signed with `key`.
Certificate makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                            EVP_PKEY* issuerKey, bool authority) {
    Certificate certificate(X509_new());
    X509* cert = certificate.get();
    // The version field counts from zero: 2 means X.509 v3, which the extensions below require.
    check(cert != nullptr && X509_set_version(cert, 2) == 1, "version");
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until two days (172800 seconds) ahead, so a clock slightly behind
    // still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 86400);
    check(X509_set_pubkey(cert, key) == 1, "public key");
    // This points into the certificate itself, so adding the entry changes the subject in place.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    check(X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name) == 1, "issuer");
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    if (authority) {
        addExtension(cert, context, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, context, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert, context, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, context, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers the fields set above. X509_sign returns the
    // signature's length, hence the test for more than zero.
    check(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "signature");
    return certificate;
}

} // namespace

TestCertificates::TestCertificates() {
    const Key caKey(EVP_EC_gen("P-256"));
    const Key serverKey(EVP_EC_gen("P-256"));
    check(caKey && serverKey, "keys");
    const Certificate ca =
        makeCertificate(caKey.get(), "Tovrin test CA", 1, nullptr, caKey.get(), true);
    const Certificate server =
        makeCertificate(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get(), false);

    std::string pattern = (std::filesystem::temp_directory_path() / "tovrin-ca.XXXXXX").string();
    // mkdtemp replaces the six X's inside `pattern`, which afterwards holds the folder's real
    // name.
    check(::mkdtemp(pattern.data()) != nullptr, "folder");
    folder_ = pattern;
    caFile_ = (folder_ / "ca.pem").string();
    FILE* file = std::fopen(caFile_.c_str(), "w");
    check(file != nullptr, "CA file");
    const bool written = PEM_write_X509(file, ca.get()) == 1;
    // fclose stands first in the condition, so the file is closed even when the write failed, and
    // a failed flush counts as an error too.
    check(std::fclose(file) == 0 && written, "CA file");

    server_.reset(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    // The context takes its own references to the certificate and key, so the local owners can
    // release theirs when the constructor ends.
    check(server_ && SSL_CTX_use_certificate(server_.get(), server.get()) == 1 &&
              SSL_CTX_use_PrivateKey(server_.get(), serverKey.get()) == 1,
          "server context");
}

TestCertificates::~TestCertificates() {
    // The overload with an error code doesn't throw on a failed removal, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace tovrin::testing
