// Renders the panel in each of its states (the three tabs, locked, empty,
// with a toast) and a row's context menu, in the dark and the light scheme and
// in Chinese and English, to one PNG sheet per scheme and language, so a
// reviewer can see it without running the application. The store runs on a
// vault in a folder of its own, on a clock that stands still.
// Usage: tovrin-panel-gallery <output folder>   (QT_QPA_PLATFORM=offscreen)
#include "DesignSystem/Motion.hpp"
#include "core/base/Date.hpp"
#include "core/vault/VaultRepository.hpp"
#include "gallery/GalleryImage.hpp"
#include "gallery/StillTime.hpp"
#include "panel/PopoverView.hpp"
#include "panel/RowContextMenu.hpp"
#include "panel/TotpRowView.hpp"
#include "state/AppStore.hpp"
#include "state/TotpTicker.hpp"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>

using namespace tovrin;

namespace {

// The gap between cards and around the sheet, in logical pixels.
constexpr int margin = 28;

// Fixes the period at 30 seconds, the algorithm at SHA-1 and both dates at one constant, so the
// entries are the same on every run.
TotpItem totp(const char* id, const char* issuer, const char* account, const char* secret,
              std::int64_t digits, bool pinned) {
    const Date created = dateFromSeconds(1'700'000'000);
    return TotpItem(id, issuer, account, secret, digits, 30, TotpAlgorithm::sha1, pinned, {},
                    created, created);
}

SecretItem credential(const char* id, CredentialKind kind, const char* name, const char* username,
                      const char* value, const char* totpSecret, AiAccessPolicy policy,
                      bool pinned) {
    const Date created = dateFromSeconds(1'700'000'000);
    // A login gets "example.com" here, a kv entry an empty string.
    return SecretItem(id, kind, name, kind == CredentialKind::login ? "example.com" : "", username,
                      value, totpSecret, policy, "", {}, pinned, created, created);
}

EmailOtpRecord mail(const char* id, const char* sender, const char* subject,
                    std::optional<std::string> code, std::optional<std::string> link,
                    std::chrono::seconds age, bool used) {
    EmailOtpRecord record;
    record.id = id;
    record.accountId = "account";
    record.from = sender;
    record.senderDomain = sender;
    record.subject = subject;
    // Ages count back from the still clock: with 20s the mail arrived 20 seconds before the moment
    // shown, whenever the program runs.
    record.receivedAt = gallery::stillMoment - age;
    record.regexOtpCode = std::move(code);
    record.regexMagicLink = std::move(link);
    if (used) {
        record.usedAt = gallery::stillMoment;
    }
    return EmailOtpRecord::make(std::move(record));
}

// Sample data chosen for variety: pinned and unpinned entries, 6 and 8 digits, an empty issuer, an
// empty account, both credential kinds, all three access policies, and mails with a code, with a
// link and already used.
VaultData sampleVault(AppLanguage language) {
    using namespace std::chrono_literals;
    VaultData vault;
    vault.settings.language = language;
    vault.settings.requireTouchID = true;
    vault.totps = {
        totp("1", "GitHub", "octocat@example.com", "JBSWY3DPEHPK3PXP", 6, true),
        totp("2", "Cloudflare", "ops@example.com", "GEZDGNBVGY3TQOJQ", 6, false),
        totp("3", "阿里云", "dev@example.cn", "MFRGGZDFMZTWQ2LK", 6, false),
        totp("4", "Bank of Example", "", "KRSXG5CTMVRXEZLU", 8, false),
        totp("5", "", "backup@example.com", "ONSWG4TFOQYTEMZU", 6, false),
        totp("6", "Proton", "me@proton.example", "NB2W45DFOIZA====", 6, false),
    };
    vault.secrets = {
        credential("a", CredentialKind::login, "Example Mail", "me@example.com", "hunter2-long",
                   "JBSWY3DPEHPK3PXP", AiAccessPolicy::prompt, true),
        credential("b", CredentialKind::kv, "OpenAI Key", "", "sk-live-0123456789abcdef", "",
                   AiAccessPolicy::allow, false),
        credential("c", CredentialKind::login, "Router", "admin", "correct horse", "",
                   AiAccessPolicy::deny, false),
        credential("d", CredentialKind::kv, "Deploy token", "", "ghp_abcdefghijklmnop", "",
                   AiAccessPolicy::deny, false),
    };
    vault.emails = {
        mail("account:1", "github.com", "Your GitHub launch code", "482913", std::nullopt, 20s,
             false),
        mail("account:2", "slack.com", "Sign in to Slack", std::nullopt,
             "https://slack.com/magic?t=abc", 240s, false),
        mail("account:3", "accounts.example", "验证码通知", "7305", std::nullopt, 120s, true),
    };
    ImapAccount account;
    // Must equal the `accountId` that mail() writes, which ties the three sample mails to this
    // account.
    account.id = "account";
    account.enabled = true;
    vault.imapAccounts = {account};
    return vault;
}

// One panel on the sheet. `prepare` brings a fresh, unlocked store into the wanted state after the
// view is shown; `empty` swaps the sample vault for a blank one.
struct Shot {
    const char* name;
    std::function<void(AppStore&)> prepare;
    bool empty = false;
};

// Builds a whole panel for a single shot, so no state carries over from one shot to the next.
// Declaration order matters: the view is destroyed before the store it refers to, and the folder
// goes last.
QImage renderPanel(bool dark, AppLanguage language, const Shot& shot) {
    QTemporaryDir folder;
    VaultData vault = shot.empty ? VaultData() : sampleVault(language);
    // Needed for the empty shot, whose blank vault has not been through sampleVault().
    vault.settings.language = language;
    // The vault has to be on disk before the store below is created on the same folder.
    VaultRepository(folder.path().toStdString()).save(vault);
    AppStore store(gallery::stillServices(folder.path().toStdString()));
    // Each shot starts unlocked, whatever the store's initial state; the "Locked" one locks it
    // again in its own `prepare`.
    if (store.isLocked()) {
        store.revealGate().setLocked(false);
    }
    store.setPanelVisible(true);
    PopoverView view(store);
    view.setPalette(gallery::schemePalette(dark));
    view.show();
    shot.prepare(store);
    // Feeds the ticker by hand with the still moment, so codes and countdowns do not depend on the
    // real time. It follows `prepare` so that it works on the store's final state.
    store.ticker().update(store.vault().totps, store.vault().secrets, gallery::stillMoment);
    // Settles the view's own transitions first, then the animations still running beneath it, so
    // that the image shows the state at rest.
    view.finishTransitions();
    gallery::finishAnimations(view);

    return gallery::render(view);
}

QImage sheet(bool dark, AppLanguage language, const std::vector<Shot>& shots) {
    const QSize card = PopoverView::panelCardSize;
    const int columns = 3;
    // Rounds up, so a last row that is only partly filled still counts: 6 shots in 3 columns give
    // (6 + 2) / 3 = 2 rows.
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    // A column needs the card's width and one margin, plus a closing margin: 3 cards and 4 x 28 =
    // 112. A row needs the card's height, a margin and 18 for the title, so 46 more than the card.
    const QSize size(columns * card.width() + (columns + 1) * margin,
                     rows * (card.height() + margin + 18) + margin);
    QImage image(size * gallery::pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(gallery::pixelRatio);
    // A desktop-like backdrop behind the cards.
    image.fill(dark ? QColor(58, 62, 74) : QColor(188, 198, 214));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t index = 0; index < shots.size(); ++index) {
        const int column = static_cast<int>(index) % columns;
        const int row = static_cast<int>(index) / columns;
        const QPoint origin(margin + column * (card.width() + margin),
                            margin + row * (card.height() + margin + 18));
        painter.setPen(dark ? QColor(220, 222, 230) : QColor(40, 44, 52));
        // The title's box ends at y + 12 and the card starts at y + 14, which leaves 2 pixels
        // between them.
        painter.drawText(QRect(origin.x(), origin.y() - 4, card.width(), 16),
                         Qt::AlignLeft | Qt::AlignBottom, shots[index].name);
        painter.drawImage(QPoint(origin.x(), origin.y() + 14),
                          renderPanel(dark, language, shots[index]));
    }
    return image;
}

} // namespace

// Writes two menu images and four panel sheets. Exit codes are 0 for success, 1 when a file could
// not be written and 2 for wrong arguments.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    gallery::stopCursorBlink();
    Motion::setReduced(true);
    const auto out = gallery::outputFolder(argc, argv);
    if (!out) {
        return 2;
    }
    // The order here is the order on the sheet, row by row. The actions take the store as an
    // argument and capture nothing, so the same list serves all schemes and languages.
    const std::vector<Shot> shots = {
        {"2FA", [](AppStore& store) { store.setSelectedTab(MainTab::totp); }},
        {"Mail", [](AppStore& store) { store.setSelectedTab(MainTab::email); }},
        {"Credentials",
         [](AppStore& store) {
             store.setSelectedTab(MainTab::secrets);
             store.setSelectedIndex(1);
         }},
        {"Locked", [](AppStore& store) { store.revealGate().lock(); }},
        {"Empty", [](AppStore& store) { store.setSelectedTab(MainTab::secrets); }, true},
        {"Toast",
         [](AppStore& store) {
             store.setSelectedTab(MainTab::totp);
             store.clipboard().showCopiedState({CopyTargetKind::totpCode, "2"});
             // The language is picked from the store when the shot is prepared, so the toast
             // matches the sheet it appears on.
             store.showToast(store.l10n().pick("已复制 GitHub", "Copied GitHub"),
                             ToastKind::success);
         }},
    };
    bool ok = true;
    // A row's context menu, with its destructive entry.
    for (const bool dark : {true, false}) {
        TotpTicker ticker;
        TotpRowView row(ticker);
        // The row is never shown; it is bound to the first sample entry just so that it can fill
        // the menu. The ticker is declared before the row and so outlives it.
        row.bind({.item = sampleVault(AppLanguage::en).totps.front()}, L10n(AppLanguage::en), {});
        RowContextMenu menu;
        menu.setPalette(gallery::schemePalette(dark));
        row.fillContextMenu(menu);
        menu.adjustSize();
        const QString path =
            out->filePath(QString("panel-row-menu-%1.png").arg(dark ? "dark" : "light"));
        // Saving comes before `&& ok`, so one failure does not keep the remaining images from
        // being written.
        ok = gallery::save(gallery::render(menu), path) && ok;
    }
    for (const bool dark : {true, false}) {
        // Two schemes by two languages give four sheets, from panel-dark-en.png to
        // panel-light-zh.png. The panels are built anew for each sheet.
        for (const auto& [language, suffix] :
             {std::pair{AppLanguage::en, "en"}, std::pair{AppLanguage::zh, "zh"}}) {
            const QString path =
                out->filePath(QString("panel-%1-%2.png").arg(dark ? "dark" : "light", suffix));
            ok = gallery::save(sheet(dark, language, shots), path) && ok;
        }
    }
    return ok ? 0 : 1;
}
