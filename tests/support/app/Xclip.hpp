#pragma once

#include "platform/Clipboard.hpp"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <functional>
#include <memory>

namespace tovrin::testing {

// Another program on the X clipboard, played by xclip. Our event loop keeps
// running while xclip works, as it must ask us, the owner, for the data.

struct XclipResult {
    int exitCode = -1;
    QByteArray output;
};

// Reads the clipboard as `target` ("TARGETS" lists the offered types).
XclipResult readClipboardWithXclip(const QString& target);

// Takes the clipboard with `text` and serves it until it loses the
// selection, as a clipboard manager or another program would.
class XclipOwner {
public:
    explicit XclipOwner(const QByteArray& text);
    ~XclipOwner();
    XclipOwner(const XclipOwner&) = delete;
    XclipOwner& operator=(const XclipOwner&) = delete;

    // Whether xclip gave up the selection (and so ended), waiting as long as
    // a loaded machine may need.
    bool hasExited();

private:
    QProcess xclip_;
};

// Has xclip take the clipboard, which we own, with `text` and waits until we
// lost it and `clipboard` has counted the change.
std::unique_ptr<XclipOwner> takeClipboardWithXclip(const Clipboard& clipboard,
                                                   const QByteArray& text);

// Delivers events until `condition` holds or 20 s have passed.
bool processEventsUntil(const std::function<bool()>& condition);
// Delivers events for `ms` milliseconds, so that late notices arrive.
void processEventsFor(int ms);

} // namespace tovrin::testing
