#pragma once

#include <QString>

namespace tovrin::FileReveal {

// Shows `path` selected in the desktop's file manager through the
// org.freedesktop.FileManager1 interface on the session bus; without such a
// service, the folder holding it is opened with the desktop's default
// handler. No shell is involved, so no character of the path can become a
// command. Returns false when neither way worked.
bool revealInFileManager(const QString& path);

} // namespace tovrin::FileReveal
