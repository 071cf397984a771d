#pragma once

#include "core/text/L10n.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace tovrin {

// Why the data folder cannot hold the vault: it cannot be made, or nothing
// can be written into it. `reason` is the system's text for the error.
struct DataFolderProblem {
    enum class Kind { cannotCreate, cannotWrite };

    Kind kind = Kind::cannotWrite;
    std::filesystem::path folder;
    std::string reason;

    bool operator==(const DataFolderProblem&) const = default;

    // The folder, its path and the reason, in the table's language.
    std::string description(const L10n& text) const;
};

// Makes the folder (and its missing parents, 0700) when it is not there, and
// asks the system whether files may be created in it. Neither fills the disk
// nor writes a file, so a full disk is not found here: only the save finds it.
std::optional<DataFolderProblem> checkDataFolder(const std::filesystem::path& folder);

} // namespace tovrin
