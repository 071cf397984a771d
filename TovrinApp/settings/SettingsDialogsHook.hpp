#pragma once

#include <QString>
#include <optional>

// The one way a program can answer the settings' dialogs without showing
// them. Only test programs define these functions (a queue of the answers a
// person would give); the shipped program has no definition, so the weak
// references stay null and every question goes to the person. Hidden, so no
// library loaded at run time can supply them either. Each gives nothing when
// no answer is waiting.
namespace tovrin::SettingsDialogsHook {

// The chosen path, or none for a dismissed dialog.
[[gnu::weak, gnu::visibility("hidden")]] std::optional<std::optional<QString>>
queuedSaveFileAnswer(const QString& proposedName);
[[gnu::weak, gnu::visibility("hidden")]] std::optional<std::optional<QString>>
queuedOpenFileAnswer(const QString& nameFilter);
[[gnu::weak, gnu::visibility("hidden")]] std::optional<bool>
queuedWarningAnswer(const QString& message);

} // namespace tovrin::SettingsDialogsHook
