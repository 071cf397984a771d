#pragma once

#include "core/model/VaultData.hpp"
#include "core/sync/WebDavSyncMode.hpp"
#include "core/text/L10n.hpp"
#include "state/ToastKind.hpp"
#include "state/VaultPersistence.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace tovrin {

class Scheduler;
class WebDavSyncRunner;

// When the vault goes to WebDAV: shortly after saves of user edits (one sync
// after a burst of them), and when the settings window asks; and the change
// of where it goes, which the device owner must approve.
//
// The vault and the published syncing flag stay the store's; this reads and
// changes them through the Host. Runs on the GUI thread.
class WebDavAutoSync final {
public:
    static constexpr std::chrono::milliseconds delay{1'500};

    struct Services {
        std::shared_ptr<WebDavSyncRunner> runner;
        std::shared_ptr<Scheduler> scheduler;
    };

    // What the store lends. `askOwner` asks the device owner to approve a
    // new sync destination and answers whether they did.
    struct Host {
        std::function<const VaultData&()> vault;
        std::function<L10n()> text;
        std::function<void(std::string, ToastKind)> showToast;
        std::function<bool()> isSyncing;
        std::function<void(bool)> setSyncing;
        std::function<void(std::function<void(bool approved)>)> askOwner;
        // Applies the edit and saves it unless the store takes no change now
        // (then it shows why); true when applied.
        std::function<bool(const std::function<void(VaultData&)>&)> changeVault;
        std::function<void(VaultWriter, VaultPersistence::VaultHandingBackWork,
                           VaultPersistence::VaultWritingDone)>
            runVaultWritingOperation;
    };

    WebDavAutoSync(Services services, Host host);
    ~WebDavAutoSync();
    WebDavAutoSync(const WebDavAutoSync&) = delete;
    WebDavAutoSync& operator=(const WebDavAutoSync&) = delete;

    // Whether the settings ask for a sync after each save.
    bool isWanted() const;
    // Schedules a sync when `triggered` and the settings want one.
    void requestAfterSave(bool triggered);
    // Starts a WebDAV sync 1.5 s from now, replacing (and stopping) the one
    // requested before, unless sync or its automatic mode is off by then.
    void schedule();
    bool isWaiting() const;
    // One WebDAV sync with the vault's settings, whether automatic sync is on
    // or not; dropped while one runs.
    void sync(WebDavSyncMode mode, bool silent);
    // Whether a change of `field` sends the vault somewhere else (the
    // address, the account, the passphrase that seals it).
    static bool isDestinationField(std::string WebDavSyncConfig::*field);
    // Sets a destination field once the device owner approves; `done` hears
    // whether it changed. Refused, the old value stays.
    void changeDestination(std::string WebDavSyncConfig::*field, std::string value,
                           std::function<void(bool applied)> done = {});

private:
    struct Task;

    void run(WebDavSyncMode mode, bool silent, const Task* caller);

    Services services_;
    Host host_;
    std::shared_ptr<Task> task_;
};

} // namespace tovrin
