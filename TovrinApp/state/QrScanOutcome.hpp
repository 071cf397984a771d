#pragma once

#include "core/model/TotpItem.hpp"

#include <string>
#include <utility>
#include <vector>

namespace tovrin {

// What one QR scan of the screen or the clipboard came to. The store turns it
// into an import and a toast.
struct QrScanOutcome {
    enum class Kind {
        items,              // at least one item was read from the codes found
        failed,             // codes were found but gave no item; `failureText` says why
        cancelled,          // the user cancelled the capture
        permissionRequired, // the desktop does not allow screen capture
        noQRFound
    };

    Kind kind = Kind::noQRFound;
    std::vector<TotpItem> items; // only for `items`, duplicates not removed
    std::string failureText;     // only for `failed`, Chinese, shown unchanged

    static QrScanOutcome withItems(std::vector<TotpItem> items) {
        return {Kind::items, std::move(items), {}};
    }
    static QrScanOutcome failure(std::string text) { return {Kind::failed, {}, std::move(text)}; }
    static QrScanOutcome cancellation() { return {Kind::cancelled, {}, {}}; }
    static QrScanOutcome missingPermission() { return {Kind::permissionRequired, {}, {}}; }
    static QrScanOutcome nothingFound() { return {Kind::noQRFound, {}, {}}; }

    bool operator==(const QrScanOutcome&) const = default;
};

} // namespace tovrin
