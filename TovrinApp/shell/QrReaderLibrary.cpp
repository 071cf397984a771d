#include "shell/QrReaderLibrary.hpp"

#include "core/base/ModuleLibrary.hpp"

namespace tovrin {

QrReaderLibrary QrReaderLibrary::open(const char* name) {
    try {
        const ModuleLibrary module =
            ModuleLibrary::open(name, "tovrin_qr_reader_interface", TOVRIN_QR_READER_INTERFACE);
        QrReaderLibrary library{};
        library.read = module.function<TovrinQrRead>("tovrin_qr_read");
        return library;
    } catch (const ModuleLibraryError& error) {
        // Chinese in every interface language, as the scan's other failures.
        throw QrReaderError(std::string("无法加载二维码识别模块 ") + name +
                            (error.description().empty() ? "" : "：" + error.description()));
    }
}

const QrReaderLibrary& QrReaderLibrary::get() {
    // A failed load throws out of the initialisation, so the next call tries
    // again.
    static const QrReaderLibrary library = open(moduleName);
    return library;
}

} // namespace tovrin
