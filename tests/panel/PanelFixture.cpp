/*
 * Builds the sample items the panel tests share, and runs an AppStore with a PopoverView on top of
 * it over the harness's storage and fake time. start() writes a vault to storage and passes on to
 * startOnDisk(), which builds the store from the harness services, then the view on that store,
 * and settles both. The accessors store() and view() dereference pointers that stay null until one
 * of the two start calls has run.
 */
#include "PanelFixture.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

namespace tovrin::testing {

TotpItem makeTotp(std::string id, std::string issuer, std::string account, std::int64_t digits,
                  bool pinned) {
    const Date created = dateFromSeconds(1'700'000'000);
    return TotpItem(std::move(id), issuer, account, "JBSWY3DPEHPK3PXP", digits, 30,
                    TotpAlgorithm::sha1, pinned, {}, created, created);
}

SecretItem makeLogin(std::string id, std::string name, std::string username, std::string password,
                     std::string totpSecret) {
    const Date created = dateFromSeconds(1'700'000'000);
    return SecretItem(std::move(id), CredentialKind::login, name, "example.com", username,
                      std::move(password), totpSecret, AiAccessPolicy::prompt, "", {}, false,
                      created, created);
}

SecretItem makeKv(std::string id, std::string name, std::string value) {
    const Date created = dateFromSeconds(1'700'000'000);
    return SecretItem(std::move(id), CredentialKind::kv, name, "", "", std::move(value), "",
                      AiAccessPolicy::deny, "", {}, false, created, created);
}

EmailOtpRecord makeEmail(std::string id, std::string from, std::optional<std::string> code,
                         std::optional<std::string> link, Date receivedAt) {
    EmailOtpRecord record;
    record.id = std::move(id);
    record.accountId = "account";
    record.from = from;
    // `from` is copied into the record above and moved only here; in the other order the copy
    // would read a moved-from string.
    record.senderDomain = std::move(from);
    record.subject = "Your sign-in code";
    record.receivedAt = receivedAt;
    record.regexOtpCode = std::move(code);
    record.regexMagicLink = std::move(link);
    return EmailOtpRecord::make(std::move(record));
}

VaultData englishVault() {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    vault.settings.clipboardClearSeconds = 0;
    return vault;
}

PanelFixture::PanelFixture(OwnerCheckOutcome verdict)
    : authenticator(std::make_shared<ScriptedDeviceOwnerAuthenticator>(
          DeviceOwnerAvailability{true, {}}, DeviceOwnerVerdict{verdict, {}})) {}

PanelFixture::~PanelFixture() {
    // The view was built on a reference to the store, so it has to go first.
    view_.reset();
    store_.reset();
}

PopoverView& PanelFixture::start(VaultData vault) {
    harness.storage->writeAsOtherProcess(vault);
    return startOnDisk();
}

PopoverView& PanelFixture::startOnDisk() {
    AppStoreServices services = harness.services();
    services.clipboard = clipboard;
    services.authenticator = authenticator;
    services.urlOpener = urlOpener;
    store_ = std::make_unique<AppStore>(std::move(services));
    store_->setPanelVisible(true);
    view_ = std::make_unique<PopoverView>(*store_);
    view_->show();
    settle();
    view_->finishTransitions();
    return *view_;
}

void PanelFixture::settle() {
    // Work delivered in one round may queue more, so draining the store and running the event loop
    // alternate four times. The null check lets this run before the store exists.
    for (int round = 0; round < 4; ++round) {
        if (store_) {
            store_->drainIoQueue();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

void PanelFixture::advance(std::chrono::milliseconds duration) {
    harness.time->advance(duration);
    settle();
}

// Settles before each look at `done` and returns false after 5000 ms of real time; nothing here
// moves the fake time.
bool PanelFixture::waitUntil(const std::function<bool()>& done) {
    return QTest::qWaitFor(
        [&] {
            settle();
            return done();
        },
        5000);
}

} // namespace tovrin::testing
