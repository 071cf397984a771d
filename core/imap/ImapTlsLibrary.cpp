/*
 * Turns the TLS shared module into a table of function pointers, opened by name with the interface
 * number this program was built with. The first successful call to get fills one table that the
 * whole process then shares; load does the work and translates a loading failure into an
 * ImapError.
 */
#include "core/imap/ImapTlsLibrary.hpp"

#include "core/base/ModuleLibrary.hpp"
#include "core/imap/ImapError.hpp"

#include <string>

namespace tovrin {

ImapTlsLibrary ImapTlsLibrary::load(const char* name) {
    try {
        const ModuleLibrary module =
            ModuleLibrary::open(name, "tovrin_imap_tls_interface", TOVRIN_IMAP_TLS_INTERFACE);
        ImapTlsLibrary library{};
        library.create = module.function<TovrinImapTlsCreate>("tovrin_imap_tls_create");
        library.destroy = module.function<TovrinImapTlsDestroy>("tovrin_imap_tls_destroy");
        library.open = module.function<TovrinImapTlsOpen>("tovrin_imap_tls_open");
        library.send = module.function<TovrinImapTlsSend>("tovrin_imap_tls_send");
        library.receive = module.function<TovrinImapTlsReceive>("tovrin_imap_tls_receive");
        return library;
    } catch (const ModuleLibraryError& error) {
        // The colon and the description are added only when there is a description; otherwise the
        // message ends with the module's name.
        throw ImapError::connectionFailed(
            std::string("无法加载 TLS 模块 ") + name +
            (error.description().empty() ? "" : "：" + error.description()));
    }
}

const ImapTlsLibrary& ImapTlsLibrary::get() {
    // A failed load throws out of the initialisation, so the next call tries
    // again.
    static const ImapTlsLibrary library = load(moduleName);
    return library;
}

} // namespace tovrin
