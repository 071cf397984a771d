#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// Marker types of the clipboard-manager convention, written with empty data
// beside a sensitive text: concealed asks managers not to show the item,
// transient not to record it.
inline constexpr std::string_view concealedClipboardType = "org.nspasteboard.ConcealedType";
inline constexpr std::string_view transientClipboardType = "org.nspasteboard.TransientType";
// What KDE's clipboard manager (and others that follow it) reads instead:
// an item carrying this type with the value "secret" stays out of history.
inline constexpr std::string_view passwordManagerHintType = "x-kde-passwordManagerHint";
inline constexpr std::string_view passwordManagerHintSecret = "secret";

// The desktop's clipboard as the application uses it: one text at a time, and
// a count of changes so that the owner of a copy can tell whether anything
// replaced it since.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces the whole content with `text`. A sensitive text also carries the
    // marker types above. The change count has moved by the time this returns;
    // the desktop's echo of this write does not move it again.
    virtual void writeText(std::string_view text, bool sensitive) = 0;
    // Empties the clipboard, whoever holds it now.
    virtual void clear() = 0;
    // Rises with every change of the content: ours, another program's, or a
    // clipboard manager taking the content over.
    virtual std::uint64_t changeCount() const = 0;
    // The plain text the clipboard holds now; none when it holds no text.
    // May ask the program that owns the clipboard, so it can take a moment.
    virtual std::optional<std::string> text() const = 0;
};

} // namespace tovrin
