#include "shell/ClipboardFileReader.hpp"

#include <QFile>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin::ClipboardFileReader {
namespace {

// Reads to the end rather than trusting the size seen at open: the file may
// grow meanwhile, and must still not pass the limit.
std::optional<QByteArray> readAll(int fd, qint64 expectedSize) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(expectedSize));
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 || bytes.size() + count > maximumSize) {
            return std::nullopt;
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(chunk.data(), static_cast<qsizetype>(count));
    }
}

} // namespace

std::optional<QByteArray> read(const QString& path) {
    const QByteArray nativePath = QFile::encodeName(path);
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<QByteArray> contents;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= maximumSize) {
        contents = readAll(fd, status.st_size);
    }
    ::close(fd);
    return contents;
}

} // namespace tovrin::ClipboardFileReader
