#pragma once

#include "state/VaultPersistence.hpp"
#include "support/app/FakeTime.hpp"
#include "support/app/ScriptedVaultStorage.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovrin::testing {

// A VaultPersistence on a scripted storage and fake time, with the vault in
// memory and the toasts kept here in place of a store's. Made when the test
// calls start(), so the vault file can be prepared first.
class PersistenceHarness {
public:
    PersistenceHarness();
    ~PersistenceHarness();

    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<ScriptedVaultStorage> storage = std::make_shared<ScriptedVaultStorage>();
    VaultData vault;
    AppLanguage language = AppLanguage::en;
    std::vector<std::string> toasts;
    // Documents taken from disk (or from an operation), in order.
    int takenVaults = 0;

    // Creates the persistence and loads the vault, as a store starts.
    VaultPersistence& start();
    VaultPersistence& persistence() { return *persistence_; }
    void stop() { persistence_.reset(); }

    // Changes the vault in memory and asks for its save.
    bool change(const std::function<void(VaultData&)>& edit,
                VaultPersistence::SaveOutcome done = {});
    std::optional<std::string> lastToast() const;

    // Lets the I/O worker finish and delivers its completions.
    void settle();
    // Moves the fake time on, then settles.
    void advance(std::chrono::milliseconds duration);
    // Delivers events until `done` holds (at most 20 real seconds).
    bool waitUntil(const std::function<bool()>& done);

private:
    void drain();

    std::unique_ptr<VaultPersistence> persistence_;
};

} // namespace tovrin::testing
