#pragma once

#include "core/model/VaultData.hpp"
#include "panel/PopoverView.hpp"
#include "platform/testing/InProcessClipboard.hpp"
#include "platform/testing/ScriptedDeviceOwnerAuthenticator.hpp"
#include "platform/testing/ScriptedUrlOpener.hpp"
#include "state/AppStore.hpp"
#include "support/app/StoreHarness.hpp"

#include <chrono>
#include <memory>

namespace tovrin::testing {

// Items as the panel tests use them: readable ids, valid Base32 secrets.
TotpItem makeTotp(std::string id, std::string issuer, std::string account = "",
                  std::int64_t digits = 6, bool pinned = false);
SecretItem makeLogin(std::string id, std::string name, std::string username, std::string password,
                     std::string totpSecret = "");
SecretItem makeKv(std::string id, std::string name, std::string value);
EmailOtpRecord makeEmail(std::string id, std::string from, std::optional<std::string> code,
                         std::optional<std::string> link, Date receivedAt);

// The panel over a store on fake time, with an in-process clipboard, a
// scripted authentication prompt and a scripted link opener. The panel is
// shown offscreen at its card size, in English unless the vault says more.
class PanelFixture {
public:
    explicit PanelFixture(OwnerCheckOutcome verdict = OwnerCheckOutcome::approved);
    ~PanelFixture();

    // Starts the store on `vault` and shows the panel.
    PopoverView& start(VaultData vault);
    // The same on whatever the test left in the data folder.
    PopoverView& startOnDisk();
    AppStore& store() { return *store_; }
    PopoverView& view() { return *view_; }
    // Delivers queued work (saves, authentication answers) and paints.
    void settle();
    // Moves the fake time on, then settles.
    void advance(std::chrono::milliseconds duration);
    // Waits for an authentication answer to come back from the thread pool.
    bool waitUntil(const std::function<bool()>& done);

    StoreHarness harness;
    std::shared_ptr<InProcessClipboard> clipboard = std::make_shared<InProcessClipboard>();
    std::shared_ptr<ScriptedDeviceOwnerAuthenticator> authenticator;
    std::shared_ptr<ScriptedUrlOpener> urlOpener = std::make_shared<ScriptedUrlOpener>();

private:
    std::unique_ptr<AppStore> store_;
    std::unique_ptr<PopoverView> view_;
};

// A vault in English with no clipboard delay, so every labelled copy toasts.
VaultData englishVault();

} // namespace tovrin::testing
