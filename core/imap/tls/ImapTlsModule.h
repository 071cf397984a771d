#pragma once

// The IMAP client's TLS connections, in a module of their own that the
// program loads when it first connects over TLS: libssl stays out of the
// process (and of its start and memory) until then, and plain connections
// never load it. Plain C at the seam, so that no C++ exception or type
// crosses it.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Raised whenever the calls below change their meaning.
#define TOVRIN_IMAP_TLS_INTERFACE 1

// What a call below answers.
#define TOVRIN_IMAP_TLS_DONE 0
#define TOVRIN_IMAP_TLS_FAILED 1
#define TOVRIN_IMAP_TLS_TIMED_OUT 2

typedef struct TovrinImapTls TovrinImapTls;

typedef int (*TovrinImapTlsInterface)(void);
// Called with the failure's text (UTF-8, the system's own words, never a
// password) before a call answers TOVRIN_IMAP_TLS_FAILED.
typedef void (*TovrinImapTlsFailure)(void* context, const char* detail, size_t length);
// A TLS connection to `host`:`port` whose every wait lasts at most `timeout`
// nanoseconds; NULL (after `failure`) when it cannot be made.
typedef TovrinImapTls* (*TovrinImapTlsCreate)(const char* host, uint16_t port,
                                              int64_t timeoutNanoseconds,
                                              TovrinImapTlsFailure failure, void* context);
// Closes the connection and frees it.
typedef void (*TovrinImapTlsDestroy)(TovrinImapTls* connection);
// Connects and completes the handshake, verifying the server's certificate
// and host name.
typedef int (*TovrinImapTlsOpen)(TovrinImapTls* connection, TovrinImapTlsFailure failure,
                                 void* context);
// Sends all of the `length` bytes.
typedef int (*TovrinImapTlsSend)(TovrinImapTls* connection, const char* bytes, size_t length,
                                 TovrinImapTlsFailure failure, void* context);
// Receives 1 to `capacity` bytes into `buffer`; `*received` says how many.
typedef int (*TovrinImapTlsReceive)(TovrinImapTls* connection, unsigned char* buffer,
                                    size_t capacity, size_t* received, TovrinImapTlsFailure failure,
                                    void* context);

#ifdef __cplusplus
}
#endif
