/*
 * Carries the bytes of one IMAP connection, either over a plain ImapSocket or through the TLS
 * module's function table. open picks the path, and send and receive then follow whichever of
 * plain_ and tls_ is set, failing when neither is. Module calls run inside checked, which turns
 * their status codes and reported text into ImapError.
 */
#include "core/imap/ImapConnection.hpp"

#include "core/imap/ImapError.hpp"
#include "core/imap/ImapSocket.hpp"
#include "core/imap/ImapTlsLibrary.hpp"

namespace tovrin {
namespace {

constexpr std::size_t chunkSize = 65536;

// `context` is the string inside checked. The text is copied by length, so it needs no terminating
// NUL and may vanish after the callback.
void collectFailure(void* context, const char* detail, std::size_t length) {
    static_cast<std::string*>(context)->assign(detail, length);
}

// Raises what a call into the TLS module answered as the client's own error.
template <typename Call> void checked(Call call) {
    std::string detail;
    switch (call(&collectFailure, &detail)) {
    case TOVRIN_IMAP_TLS_DONE:
        return;
    case TOVRIN_IMAP_TLS_TIMED_OUT:
        throw ImapError::timeout();
    default:
        throw ImapError::connectionFailed(detail.empty() ? "TLS 模块未说明原因" : detail);
    }
}

} // namespace

ImapConnection::ImapConnection(std::string host, std::uint16_t port, bool useTLS,
                               std::chrono::nanoseconds timeout)
    : host_(std::move(host)), port_(port), useTLS_(useTLS), timeout_(timeout) {}

// The handle came from the module, so the module's own destroy must release it. tlsLibrary_ is set
// before tls_ in open and is therefore valid here.
ImapConnection::~ImapConnection() {
    if (tls_ != nullptr) {
        tlsLibrary_->destroy(tls_);
    }
}

void ImapConnection::open() {
    if (!useTLS_) {
        plain_ = std::make_unique<ImapSocket>(host_, port_, timeout_);
        plain_->open();
        return;
    }
    tlsLibrary_ = &ImapTlsLibrary::get();
    // create reports failure by a null handle, not a status, so the lambda supplies one for
    // checked.
    checked([&](TovrinImapTlsFailure failure, void* context) {
        tls_ = tlsLibrary_->create(host_.c_str(), port_, timeout_.count(), failure, context);
        return tls_ != nullptr ? TOVRIN_IMAP_TLS_DONE : TOVRIN_IMAP_TLS_FAILED;
    });
    // If this throws, tls_ stays set and the destructor releases it.
    checked([&](TovrinImapTlsFailure failure, void* context) {
        return tlsLibrary_->open(tls_, failure, context);
    });
}

void ImapConnection::send(std::string_view bytes) {
    if (plain_) {
        plain_->send(bytes);
    } else if (tls_ != nullptr) {
        checked([&](TovrinImapTlsFailure failure, void* context) {
            return tlsLibrary_->send(tls_, bytes.data(), bytes.size(), failure, context);
        });
    } else {
        throw ImapError::connectionFailed("连接已断开");
    }
}

void ImapConnection::receive(std::vector<std::uint8_t>& buffer) {
    if (plain_) {
        plain_->receive(buffer);
    } else if (tls_ != nullptr) {
        const std::size_t start = buffer.size();
        // The module writes directly behind the bytes already held. With 100 bytes present and 40
        // received, the size goes from 100 to 65,636 and then to 140.
        buffer.resize(start + chunkSize);
        std::size_t received = 0;
        try {
            checked([&](TovrinImapTlsFailure failure, void* context) {
                return tlsLibrary_->receive(tls_, buffer.data() + start, chunkSize, &received,
                                            failure, context);
            });
        } catch (...) {
            // Takes the unused room off again, so the reader never sees filler zeros as received
            // data.
            buffer.resize(start);
            throw;
        }
        buffer.resize(start + received);
    } else {
        throw ImapError::connectionFailed("连接已断开");
    }
}

} // namespace tovrin
