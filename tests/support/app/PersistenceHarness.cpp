/*
 * Runs a VaultPersistence against state held in the harness, which the persistence reaches through
 * callbacks that capture `this`. start() has to come before change() or persistence(), while
 * settling works at any time because drain() skips a missing persistence.
 */
#include "support/app/PersistenceHarness.hpp"

#include "support/app/WorkerSettle.hpp"

namespace tovrin::testing {

PersistenceHarness::PersistenceHarness() = default;

PersistenceHarness::~PersistenceHarness() {
    // Goes first, while the vault and toasts its callbacks refer to still exist.
    persistence_.reset();
}

VaultPersistence& PersistenceHarness::start() {
    VaultPersistence::Host host{
        .vault = [this]() -> const VaultData& { return vault; },
        .takeLoadedVault =
            [this](VaultData loaded) {
                vault = std::move(loaded);
                ++takenVaults;
            },
        .text = [this] { return L10n(language); },
        .showToast = [this](std::string message, ToastKind) { toasts.push_back(message); },
        .saveStateChanged = [] {},
    };
    // A second start constructs the new persistence before the old one is destroyed; call stop()
    // first where the two must not overlap.
    persistence_ = std::make_unique<VaultPersistence>(storage, time, std::move(host));
    persistence_->loadAtStart();
    return *persistence_;
}

bool PersistenceHarness::change(const std::function<void(VaultData&)>& edit,
                                VaultPersistence::SaveOutcome done) {
    // The edit comes before the request, so the vault callback already shows the changed document
    // when the save is asked for.
    edit(vault);
    return persistence_->requestSave(std::move(done));
}

std::optional<std::string> PersistenceHarness::lastToast() const {
    if (toasts.empty()) {
        return std::nullopt;
    }
    return toasts.back();
}

void PersistenceHarness::settle() {
    settleWorker([this] { drain(); });
}

void PersistenceHarness::advance(std::chrono::milliseconds duration) {
    time->advance(duration);
    settle();
}

bool PersistenceHarness::waitUntil(const std::function<bool()>& done) {
    return waitWithWorker([this] { drain(); }, done);
}

void PersistenceHarness::drain() {
    if (persistence_) {
        persistence_->drainIoQueue();
    }
}

} // namespace tovrin::testing
