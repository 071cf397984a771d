#pragma once

#include "core/model/VaultData.hpp"

#include <functional>
#include <string>

namespace tovrin {

class AppStore;
class SettingsFieldFrame;

// Keeps a text or secure field and one text of the store's vault in step:
// every keystroke is written into the vault and persisted (the store's
// debounce collapses a burst), and a publish that changes the text elsewhere
// shows in the field. The field keeps its focus and cursor while the user
// types, since a publish of what it already shows changes nothing.
using VaultTextReader = std::function<std::string(const VaultData&)>;
using VaultTextWriter = std::function<void(VaultData&, const std::string&)>;

void bindVaultText(SettingsFieldFrame& field, AppStore& store, VaultTextReader read,
                   VaultTextWriter write, bool triggerAutoSync);

} // namespace tovrin
