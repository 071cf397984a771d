#include "state/DataFolderProblem.hpp"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tovrin {

namespace {

DataFolderProblem problem(DataFolderProblem::Kind kind, const std::filesystem::path& folder,
                          int error) {
    // The system's text (strerror), without its thread-unsafe buffer.
    return {kind, folder, std::error_code(error, std::system_category()).message()};
}

} // namespace

std::string DataFolderProblem::description(const L10n& text) const {
    const std::string_view prefix = kind == Kind::cannotCreate ? text.dataFolderCannotBeCreated()
                                                               : text.dataFolderCannotBeWritten();
    return std::string(prefix) + folder.string() + text.pick("（", " (") + reason +
           text.pick("）", ")");
}

std::optional<DataFolderProblem> checkDataFolder(const std::filesystem::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            return problem(DataFolderProblem::Kind::cannotWrite, folder, errno);
        }
        std::filesystem::path partial;
        for (const auto& component : folder) {
            partial /= component;
            if (::mkdir(partial.c_str(), 0700) == 0) {
                // Exactly 0700, whatever the umask left.
                ::chmod(partial.c_str(), 0700);
            } else if (errno != EEXIST) {
                return problem(DataFolderProblem::Kind::cannotCreate, folder, errno);
            }
        }
        if (::stat(folder.c_str(), &info) != 0) {
            return problem(DataFolderProblem::Kind::cannotCreate, folder, errno);
        }
    }
    if (!S_ISDIR(info.st_mode)) {
        return problem(DataFolderProblem::Kind::cannotWrite, folder, ENOTDIR);
    }
    // The kernel's own answer: it knows read-only mounts and immutable
    // folders, which the mode bits do not show (and root passes those bits).
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return problem(DataFolderProblem::Kind::cannotWrite, folder, errno);
    }
    return std::nullopt;
}

} // namespace tovrin
