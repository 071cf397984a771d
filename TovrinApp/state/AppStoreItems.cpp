// Changes the panel makes to TOTP items and credentials, and the QR import.
// Every change is saved with the WebDAV auto-sync requested.
#include "state/AppStore.hpp"
#include "state/WhileAlive.hpp"

#include <algorithm>
#include <unordered_set>

namespace tovrin {

// Applies changes to the TOTP and credential lists through shared templates, which take a pointer
// to the VaultData member so that one body serves both item types. A change first has to pass
// refuseChange, which shows its own toast, then edits the vault and then calls persist, in that
// order, so that the save contains the edit. A bool result says that the change was accepted;
// whether it reached the file is told later to the SaveOutcome. QR scans from the screen and the
// clipboard meet in handleQrScanOutcome, which passes found items on to the same import.
template <class Item>
bool AppStore::upsertItem(std::vector<Item> VaultData::*list, Item item, SaveOutcome done) {
    if (refuseChange()) {
        return false;
    }
    editVault([&](VaultData& vault) {
        auto& items = vault.*list;
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const Item& each) { return each.id == item.id; });
        // The search is over before item is moved from, as its predicate reads item.id. A match is
        // overwritten where it stands and keeps its position: in a list [a, b], upserting b leaves
        // two items, upserting c makes three.
        if (found != items.end()) {
            *found = std::move(item);
        } else {
            items.push_back(std::move(item));
        }
    });
    persist(true, std::move(done));
    return true;
}

template <class Item>
void AppStore::toggleFavorite(std::vector<Item> VaultData::*list, const std::string& id) {
    auto& items = vault_.*list;
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const Item& each) { return each.id == id; });
    // The order of the tests matters: an unknown id returns before refuseChange is asked, so it
    // raises no refusal toast.
    if (found == items.end() || refuseChange()) {
        return;
    }
    // An index is carried into the edit instead of the iterator, which belongs to vault_'s vector
    // and would be invalid for any other VaultData the edit is given.
    const auto index = found - items.begin();
    editVault([&](VaultData& vault) {
        Item& item = (vault.*list)[static_cast<std::size_t>(index)];
        item.favorite = !item.favorite;
        item.updatedAt = now();
    });
    persist(true);
}

template <class Item>
void AppStore::deleteItem(std::vector<Item> VaultData::*list, const std::string& id) {
    if (refuseChange()) {
        return;
    }
    editVault([&](VaultData& vault) {
        std::erase_if(vault.*list, [&](const Item& each) { return each.id == id; });
        // Written even when no item had the id: the record is what lets a
        // sync remove the item from the other side.
        vault.deletedIds[id] = now();
    });
    persist(true);
    // The list may now be shorter than the selection expects: with five rows and index 4 selected,
    // a deletion leaves four rows and the index moves to 3.
    clampSelection();
}

bool AppStore::upsertTotp(TotpItem item, SaveOutcome done) {
    return upsertItem(&VaultData::totps, std::move(item), std::move(done));
}

void AppStore::toggleTotpFavorite(const std::string& id) {
    toggleFavorite(&VaultData::totps, id);
}

void AppStore::deleteTotp(const std::string& id) {
    deleteItem(&VaultData::totps, id);
}

bool AppStore::upsertSecret(SecretItem item, SaveOutcome done) {
    return upsertItem(&VaultData::secrets, std::move(item), std::move(done));
}

void AppStore::toggleSecretFavorite(const std::string& id) {
    toggleFavorite(&VaultData::secrets, id);
}

void AppStore::deleteSecret(const std::string& id) {
    deleteItem(&VaultData::secrets, id);
}

// Returns nullopt when the change is refused, 0 when nothing was new, and otherwise the number
// added. In the first two cases no save is requested and done is dropped without being called.
std::optional<int> AppStore::addTotpItems(const std::vector<TotpItem>& items, SaveOutcome done) {
    if (refuseChange()) {
        return std::nullopt;
    }
    // An item is new when no stored item (nor an earlier one of this batch)
    // has its secret; names, parameters and ids play no part.
    std::unordered_set<std::string> known;
    for (const auto& item : vault_.totps) {
        known.insert(item.secret);
    }
    std::vector<TotpItem> added;
    for (const auto& item : items) {
        // insert reports whether the secret was not yet in the set, so one pass filters both kinds
        // of duplicate: with A stored, a batch of A, B, B adds a single B.
        if (known.insert(item.secret).second) {
            added.push_back(item);
        }
    }
    if (added.empty()) {
        return 0;
    }
    editVault([&](VaultData& vault) {
        vault.totps.insert(vault.totps.end(), std::make_move_iterator(added.begin()),
                           std::make_move_iterator(added.end()));
    });
    persist(true, std::move(done));
    setSelectedTab(MainTab::totp);
    // Moving the elements out left added with its size unchanged, so the count is still right
    // here.
    return static_cast<int>(added.size());
}

void AppStore::setAiPolicy(const std::string& id, AiAccessPolicy policy) {
    const auto found = std::find_if(vault_.secrets.begin(), vault_.secrets.end(),
                                    [&](const SecretItem& each) { return each.id == id; });
    if (found == vault_.secrets.end() || refuseChange()) {
        return;
    }
    const auto index = static_cast<std::size_t>(found - vault_.secrets.begin());
    editVault([&](VaultData& vault) {
        vault.secrets[index].aiPolicy = policy;
        vault.secrets[index].updatedAt = now();
    });
    const L10n text = l10n();
    // The confirmation waits for the save and appears only if that brings no error.
    persist(true, toastWhenSaved(text.pick("已设为 ", "Set to ") +
                                 std::string(text.policyLabel(policy))));
}

bool AppStore::importTotpItems(const std::vector<TotpItem>& items, std::string nothingNew) {
    // The count is known only once the items went in; the toast waits for
    // their save.
    auto added = std::make_shared<int>(0);
    // This callback has to exist before the count does and may run after this method has returned,
    // so it shares ownership of the number, which is filled in below.
    const auto count = addTotpItems(items, [this, added](const std::optional<std::string>& error) {
        if (!error) {
            showToast(l10n().importedTwoFAItems(*added), ToastKind::success);
        }
    });
    // No toast here, because refuseChange has already shown the reason.
    if (!count) {
        return false;
    }
    *added = *count;
    // Nothing was saved in this case, so the callback above does not run and this toast is the
    // only answer. The result is still true: false stands for a refusal alone.
    if (*count == 0) {
        showToast(std::move(nothingNew), ToastKind::info);
    }
    return true;
}

// Auto-dismissal is suppressed before the panel is asked to go, and stays so until the scan is
// over. Each of the three ways out of the timer's function must therefore lift it again.
void AppStore::scanScreenQR() {
    if (onRequestSuppressAutoDismiss) {
        onRequestSuppressAutoDismiss(true);
    }
    if (onRequestDismissPanel) {
        onRequestDismissPanel();
    }
    // The panel's exit animation must end before the capture, or the panel
    // would cover the region the user wants.
    qrScanDelayTimer_ = services_.scheduler->after(panelExitDelay, [this] {
        const auto endSuppression = [this] {
            if (onRequestSuppressAutoDismiss) {
                onRequestSuppressAutoDismiss(false);
            }
        };
        if (!services_.qrScanner) {
            endSuppression();
            return;
        }
        if (!services_.qrScanner->hasScreenCapturePermission()) {
            showScreenRecordingHelper(true);
            endSuppression();
            return;
        }
        // The callback takes its own copy of endSuppression, since the scan may report after the
        // timer's function and its locals are gone.
        services_.qrScanner->scanScreenRegion(this, [this, endSuppression](QrScanOutcome outcome) {
            endSuppression();
            handleQrScanOutcome(outcome);
        });
    });
}

// Needs neither the delay nor the suppression of a screen scan, because nothing is captured and
// the outcome comes back at once. Without a scanner it does nothing.
void AppStore::scanClipboardQR() {
    if (services_.qrScanner) {
        handleQrScanOutcome(services_.qrScanner->scanClipboard());
    }
}

void AppStore::handleQrScanOutcome(const QrScanOutcome& outcome) {
    const L10n text = l10n();
    switch (outcome.kind) {
    case QrScanOutcome::Kind::items:
        importTotpItems(outcome.items, text.pick("该 2FA 已存在", "2FA item already exists"));
        break;
    case QrScanOutcome::Kind::failed:
        showToast(text.coreError(outcome.failureText), ToastKind::failure);
        break;
    case QrScanOutcome::Kind::cancelled:
        break;
    case QrScanOutcome::Kind::permissionRequired:
        // The scan itself can report a missing permission too, although scanScreenQR asks
        // beforehand, so both paths lead to the same helper.
        showScreenRecordingHelper(true);
        break;
    case QrScanOutcome::Kind::noQRFound:
        showToast(text.pick("未识别到二维码", "No QR code found"), ToastKind::info);
        break;
    }
}

void AppStore::showScreenRecordingHelper(bool resetPermission) {
    if (!services_.screenRecordingHelper) {
        return;
    }
    // The presenter is held by shared_ptr and its callbacks may come much later, so they are
    // wrapped in whileAlive rather than relying on a bare this. The first starts the whole screen
    // scan again, including the permission check.
    services_.screenRecordingHelper->show(l10n().isEnglish(), resetPermission,
                                          whileAlive(this, [this] { scanScreenQR(); }),
                                          whileAlive(this, [this] { scanClipboardQR(); }));
}

} // namespace tovrin
