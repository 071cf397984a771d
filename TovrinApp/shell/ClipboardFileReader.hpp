#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reading a file that the clipboard names. The name comes from whatever
// program last copied something, so the file may be anything: only a regular
// file of a size that an image can reasonably have is read, and it is opened
// without blocking so that a FIFO or a device cannot hang the GUI thread.
namespace tovrin::ClipboardFileReader {

inline constexpr qint64 maximumSize = 32 * 1024 * 1024;

// The file's bytes; nothing when it is not a regular file, is larger than
// `maximumSize`, or cannot be read.
std::optional<QByteArray> read(const QString& path);

} // namespace tovrin::ClipboardFileReader
