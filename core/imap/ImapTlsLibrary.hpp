#pragma once

#include "core/imap/tls/ImapTlsModule.h"

namespace tovrin {

// The TLS module, opened the first time a connection asks for TLS. It is
// installed in the program's private library folder.
struct ImapTlsLibrary {
    static constexpr const char* moduleName = "tovrin-imap-tls.so";

    TovrinImapTlsCreate create;
    TovrinImapTlsDestroy destroy;
    TovrinImapTlsOpen open;
    TovrinImapTlsSend send;
    TovrinImapTlsReceive receive;

    // Opened once per process, from any thread; a connection failure
    // (ImapError) when the module cannot be loaded (then again on the next
    // call).
    static const ImapTlsLibrary& get();
    // `name` (a file name, or a path) opened as the program opens its
    // module; never closed.
    static ImapTlsLibrary load(const char* name);
};

} // namespace tovrin
