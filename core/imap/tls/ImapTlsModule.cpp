/*
 * Puts ImapSocket behind plain C functions, so that a connection can be used across a
 * shared-library boundary. Create hands out a connection that open, send and receive then work on
 * and destroy ends. Each of these but destroy runs its work inside answer, which turns exceptions
 * into a return code and passes the text of a failure to the caller's callback.
 */
#include "core/imap/tls/ImapTlsModule.h"

#include "core/imap/ImapError.hpp"
#include "core/imap/ImapSocket.hpp"

#include <cstring>
#include <exception>
#include <new>

// C linkage keeps the names unmangled, so that they can be looked up by the strings ImapTlsLibrary
// uses.
#define TOVRIN_IMAP_TLS_EXPORT extern "C" __attribute__((visibility("default")))

struct TovrinImapTls {
    tovrin::ImapSocket socket;
    std::vector<std::uint8_t> received;
};

namespace {

// The text is only sure to live as long as the callback runs, so the receiver has to copy what it
// keeps.
void report(TovrinImapTlsFailure failure, void* context, const std::string& detail) {
    failure(context, detail.data(), detail.size());
}

// Runs `call`, turning what it throws into the answer across the seam: a
// time-out, or a failure with its text. The program raises its own ImapError
// from them.
template <typename Call> int answer(TovrinImapTlsFailure failure, void* context, Call call) {
    try {
        call();
        return TOVRIN_IMAP_TLS_DONE;
    } catch (const tovrin::ImapError& error) {
        if (error.kind() == tovrin::ImapError::Kind::timeout) {
            return TOVRIN_IMAP_TLS_TIMED_OUT;
        }
        report(failure, context, error.detail());
    } catch (const std::bad_alloc&) {
        // This handler needs its place before the one for std::exception, from which bad_alloc
        // derives.
        report(failure, context, "内存不足");
    } catch (const std::exception& error) {
        report(failure, context, error.what());
    } catch (...) {
        report(failure, context, "TLS 模块内部错误");
    }
    return TOVRIN_IMAP_TLS_FAILED;
}

} // namespace

TOVRIN_IMAP_TLS_EXPORT int tovrin_imap_tls_interface(void) {
    return TOVRIN_IMAP_TLS_INTERFACE;
}

TOVRIN_IMAP_TLS_EXPORT TovrinImapTls* tovrin_imap_tls_create(const char* host, uint16_t port,
                                                             int64_t timeoutNanoseconds,
                                                             TovrinImapTlsFailure failure,
                                                             void* context) {
    // Stays null when construction throws; that null, not the code answer returns, tells the
    // caller of the failure.
    TovrinImapTls* connection = nullptr;
    answer(failure, context, [&] {
        connection = new TovrinImapTls{
            tovrin::ImapSocket(host, port, std::chrono::nanoseconds(timeoutNanoseconds)), {}};
    });
    return connection;
}

TOVRIN_IMAP_TLS_EXPORT void tovrin_imap_tls_destroy(TovrinImapTls* connection) {
    // Closes the socket and waits for its thread to end; a null connection does nothing.
    delete connection;
}

TOVRIN_IMAP_TLS_EXPORT int tovrin_imap_tls_open(TovrinImapTls* connection,
                                                TovrinImapTlsFailure failure, void* context) {
    return answer(failure, context, [&] { connection->socket.open(); });
}

TOVRIN_IMAP_TLS_EXPORT int tovrin_imap_tls_send(TovrinImapTls* connection, const char* bytes,
                                                size_t length, TovrinImapTlsFailure failure,
                                                void* context) {
    return answer(failure, context,
                  [&] { connection->socket.send(std::string_view(bytes, length)); });
}

TOVRIN_IMAP_TLS_EXPORT int tovrin_imap_tls_receive(TovrinImapTls* connection, unsigned char* buffer,
                                                   size_t capacity, size_t* received,
                                                   TovrinImapTlsFailure failure, void* context) {
    return answer(failure, context, [&] {
        // The socket hands over at most 65,536 bytes at a time; what does not
        // fit waits for the next call.
        if (connection->received.empty()) {
            connection->socket.receive(connection->received);
        }
        // With 65,536 bytes received and a capacity of 16,384, one read from the socket serves
        // four calls, and the fifth reads again.
        const std::size_t count = std::min(capacity, connection->received.size());
        std::memcpy(buffer, connection->received.data(), count);
        connection->received.erase(connection->received.begin(),
                                   connection->received.begin() + count);
        *received = count;
    });
}
