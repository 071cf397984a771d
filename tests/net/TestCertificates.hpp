#pragma once

#include <filesystem>
#include <memory>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace tovrin::testing {

// A throw-away certificate authority made in memory, and a server
// certificate it issued for 127.0.0.1 and localhost, so that https tests
// verify their servers properly instead of switching checks off. The CA's
// certificate is written to a PEM file for the client to trust; the file
// goes with the object.
class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    const std::string& caFile() const { return caFile_; }
    // A server context with the certificate and its key, for LocalHttpServer.
    std::shared_ptr<SSL_CTX> serverContext() const { return server_; }

private:
    std::filesystem::path folder_;
    std::string caFile_;
    std::shared_ptr<SSL_CTX> server_;
};

} // namespace tovrin::testing
