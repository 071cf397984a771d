#include "settings/SettingsVaultBinding.hpp"

#include "settings/SettingsFieldFrame.hpp"
#include "state/AppStore.hpp"

namespace tovrin {

void bindVaultText(SettingsFieldFrame& field, AppStore& store, VaultTextReader read,
                   VaultTextWriter write, bool triggerAutoSync) {
    field.setText(QString::fromStdString(read(store.vault())));
    QObject::connect(&field, &SettingsFieldFrame::textEdited, &field,
                     [&store, write, triggerAutoSync](const QString& text) {
                         const std::string value = text.toStdString();
                         store.changeVault([&](VaultData& vault) { write(vault, value); },
                                           triggerAutoSync);
                     });
    QObject::connect(&store, &AppStore::vaultChanged, &field,
                     [&field, read](const VaultData& vault) {
                         field.setText(QString::fromStdString(read(vault)));
                     });
}

} // namespace tovrin
