#pragma once

#include <string>

namespace tovrin {

// What the windows show while changes are not on disk, or could not be: a
// short title for the marker and the reason behind it, which may span lines.
struct VaultSaveNotice {
    enum class Kind { unsavedChanges, vaultUnreadable, dataFolderUnusable };

    Kind kind = Kind::unsavedChanges;
    std::string title;
    std::string detail;

    bool operator==(const VaultSaveNotice&) const = default;
};

} // namespace tovrin
