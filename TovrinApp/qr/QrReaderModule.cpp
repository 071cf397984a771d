/*
 * Wraps the ZXing barcode reader in two C functions, one returning the interface number for a
 * loader to compare, the other searching a luminance image and passing each valid QR text to a
 * callback.
 */
#include "qr/QrReaderModule.h"

#include <ZXing/ReadBarcode.h>

// C linkage keeps the names unmangled, so they can be looked up by name in the loaded module.
#define TOVRIN_QR_EXPORT extern "C" __attribute__((visibility("default")))

TOVRIN_QR_EXPORT int tovrin_qr_reader_interface(void) {
    return TOVRIN_QR_READER_INTERFACE;
}

TOVRIN_QR_EXPORT int tovrin_qr_read(const unsigned char* luminance, int width, int height,
                                    int stride, int thorough, TovrinQrFound found, void* context) {
    try {
        const auto hints = ZXing::DecodeHints()
                               .setFormats(ZXing::BarcodeFormat::QRCode)
                               .setTryHarder(thorough != 0)
                               .setTryRotate(thorough != 0)
                               .setTryDownscale(true);
        const ZXing::ImageView view(luminance, width, height, ZXing::ImageFormat::Lum, stride);
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
            if (result.isValid()) {
                const std::string& text = result.text();
                // The pointer is good only during this call, so the callback must copy what it
                // wants to keep. The text is bounded by its length, as it may contain null bytes.
                found(context, text.data(), text.size());
            }
        }
        return 0;
    } catch (...) {
        // Codes reported before the exception have already reached the callback.
        return -1;
    }
}
