#pragma once

#include "core/base/CoreError.hpp"
#include "qr/QrReaderModule.h"

#include <string>

namespace tovrin {

// The QR reader module could not be loaded (its text says which file and why)
// or failed.
class QrReaderError : public CoreError {
public:
    explicit QrReaderError(std::string description) : description_(std::move(description)) {}
    std::string description() const override { return description_; }

private:
    std::string description_;
};

// The QR reader module, opened the first time a code is looked for. It is
// installed in the program's private library folder.
struct QrReaderLibrary {
    static constexpr const char* moduleName = "tovrin-qr-reader.so";

    TovrinQrRead read;

    // Opened once per process, from any thread; QrReaderError when
    // the module cannot be loaded (then again on the next call).
    static const QrReaderLibrary& get();
    // `name` (a file name, or a path) opened as the program opens its
    // module; never closed.
    static QrReaderLibrary open(const char* name);
};

} // namespace tovrin
