// What the panel costs on a large vault: opening it (building the view and
// painting its first frame), switching its tab, and one second's tick while
// it is shown. Each should fit in one frame (16 ms). Besides, the painting of
// the settled panel alone beside the bare card window's.
#include "DesignSystem/PanelBackdrop.hpp"
#include "DesignSystem/SurfaceImageCache.hpp"
#include "bench/BareCard.hpp"
#include "bench/BesideFloor.hpp"
#include "bench/ScratchDirectory.hpp"
#include "core/base/SecureRandom.hpp"
#include "core/totp/TotpEngine.hpp"
#include "core/vault/VaultRepository.hpp"
#include "panel/PopoverView.hpp"
#include "shell/PanelGeometry.hpp"
#include "shell/ProductionServices.hpp"
#include "shell/ShellContent.hpp"
#include "state/AppStore.hpp"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace tovrin {
namespace {

VaultData largeVault() {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    const Date created = dateFromSeconds(1'700'000'000);
    for (int index = 0; index < 1000; ++index) {
        vault.totps.emplace_back(
            "totp-" + std::to_string(index), "Issuer " + std::to_string(index), "user@example.com",
            TotpEngine::encodeBase32(secureRandomBytes(20)), 6, 30, TotpAlgorithm::sha1,
            index % 50 == 0, std::vector<std::string>{}, created, created);
    }
    for (int index = 0; index < 200; ++index) {
        vault.secrets.emplace_back(
            "sec-" + std::to_string(index), index % 2 ? CredentialKind::login : CredentialKind::kv,
            "Credential " + std::to_string(index), "example.com", "alice", "password",
            index % 4 == 1 ? TotpEngine::encodeBase32(secureRandomBytes(20)) : "",
            AiAccessPolicy::prompt, "", std::vector<std::string>{}, false, created, created);
    }
    const Date received = systemNow() - std::chrono::seconds(20);
    for (int index = 0; index < 100; ++index) {
        EmailOtpRecord record;
        record.id = "account:" + std::to_string(index);
        record.accountId = "account";
        record.from = "service.example";
        record.senderDomain = "service.example";
        record.subject = "Your code";
        record.receivedAt = received;
        record.regexOtpCode = std::to_string(100000 + index);
        vault.emails.push_back(EmailOtpRecord::make(std::move(record)));
    }
    return vault;
}

// The vault the application scripts run the program on: 20 TOTP items.
VaultData twentyItems() {
    VaultData vault;
    vault.settings.language = AppLanguage::en;
    const Date now = systemNow();
    for (int index = 0; index < 20; ++index) {
        vault.totps.emplace_back("totp-" + std::to_string(index), "Issuer " + std::to_string(index),
                                 "user@example.com",
                                 TotpEngine::encodeBase32(secureRandomBytes(20)), 6, 30,
                                 TotpAlgorithm::sha1, false, std::vector<std::string>{}, now, now);
    }
    return vault;
}

struct Fixture {
    bench::ScratchDirectory scratch;
    std::unique_ptr<AppStore> store;

    explicit Fixture(MainTab tab, const VaultData& vault = largeVault()) {
        VaultRepository(scratch.path()).save(vault);
        store = std::make_unique<AppStore>(productionAppStoreServices(scratch.path()));
        store->setSelectedTab(tab);
        store->setPanelVisible(true);
    }
};

QImage frame() {
    QImage image(PopoverView::panelCardSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Building the panel and painting its first frame, for the list of `tab`.
void BM_OpenPanel(benchmark::State& state) {
    Fixture fixture(static_cast<MainTab>(state.range(0)));
    QImage image = frame();
    for (auto _ : state) {
        PopoverView view(*fixture.store);
        view.show();
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        view.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPanel)->Arg(0)->Arg(1)->Arg(2)->ArgName("tab")->Unit(benchmark::kMillisecond);

// Opening the panel as the application does: the view exists from start-up
// (built once, hidden between uses); an open bumps the nonce, shows it and
// paints the first frame.
void BM_ReopenPanel(benchmark::State& state) {
    Fixture fixture(static_cast<MainTab>(state.range(0)));
    PopoverView view(*fixture.store);
    view.show();
    QImage image = frame();
    view.render(&image);
    for (auto _ : state) {
        state.PauseTiming();
        view.hide();
        state.ResumeTiming();
        fixture.store->setPanelOpenNonce(fixture.store->panelOpenNonce() + 1);
        fixture.store->setPanelVisible(true);
        view.show();
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ReopenPanel)->Arg(0)->Arg(1)->Arg(2)->ArgName("tab")->Unit(benchmark::kMillisecond);

// The panel open on the 2FA tab with its first frame painted.
struct OpenPanel {
    Fixture fixture{MainTab::totp};
    PopoverView view{*fixture.store};
    QImage image = frame();

    OpenPanel() {
        view.show();
        view.render(&image);
    }

    // Lets what the store queued land, as in the event loop, and paints.
    void paint() {
        QCoreApplication::processEvents();
        view.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
};

// A tab switch in the open panel: the store publishes the other list, the
// view swaps it in and paints the frame.
void BM_SwitchTab(benchmark::State& state) {
    OpenPanel panel;
    const MainTab tabs[] = {MainTab::email, MainTab::secrets, MainTab::totp};
    std::size_t next = 0;
    for (auto _ : state) {
        panel.fixture.store->setSelectedTab(tabs[next]);
        next = (next + 1) % std::size(tabs);
        panel.paint();
    }
}
BENCHMARK(BM_SwitchTab)->Unit(benchmark::kMillisecond);

// One second of the open 2FA tab: the ticker publishes new codes for every
// item, the visible rows repaint what changed, and the frame is painted.
void BM_TickRepaint(benchmark::State& state) {
    OpenPanel panel;
    auto now = systemNow();
    const VaultData& vault = panel.fixture.store->vault();
    for (auto _ : state) {
        now += std::chrono::seconds(1);
        panel.fixture.store->ticker().update(vault.totps, vault.secrets, now);
        panel.paint(); // with the repaint of the dirty rows
    }
}
BENCHMARK(BM_TickRepaint)->Unit(benchmark::kMillisecond);

// An edit elsewhere in the vault while the panel is open: the lists are
// derived again and the visible rows bound in place.
void BM_PublishWhileOpen(benchmark::State& state) {
    Fixture fixture(MainTab::totp);
    PopoverView view(*fixture.store);
    view.show();
    bool favorite = false;
    for (auto _ : state) {
        favorite = !favorite;
        fixture.store->editVault([&](VaultData& vault) { vault.totps[500].favorite = favorite; });
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PublishWhileOpen)->Unit(benchmark::kMillisecond);

// The floor of the first frame: the settled panel with its 20 rows painted
// once into an image of the card's size, as the window without a compositor
// shows it (the card alone), beside the bare card window's one rounded card
// in the same image. Nothing is shown or mapped in the timing: this is the
// painting of the content alone. With `fresh_surfaces` the rows' surface
// images are drawn again first, as the first frame of an opening draws them.
void BM_PaintSettledPanel(benchmark::State& state) {
    const bool freshSurfaces = state.range(0) != 0;
    Fixture fixture(MainTab::totp, twentyItems());
    std::unique_ptr<QWidget> content(makePanelContent(*fixture.store, nullptr));
    qobject_cast<PanelBackdrop*>(content.get())->setCardMargins(QMargins());
    content->resize(panelCardSize);
    content->show();
    QImage image(panelCardSize, QImage::Format_ARGB32_Premultiplied);
    const auto paintPanel = [&] {
        if (freshSurfaces) {
            SurfaceImageCache::clear();
        }
        image.fill(Qt::transparent);
        content->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.bits());
    };
    // Settled: the layout done, the glyphs and the store's queue landed.
    paintPanel();
    QCoreApplication::processEvents();
    paintPanel();
    bench::besideFloor(state, 0, paintPanel, [&] {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        bench::paintBareCard(painter, QRectF(0, 0, image.width(), image.height()));
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    });
}
BENCHMARK(BM_PaintSettledPanel)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("fresh_surfaces")
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tovrin

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
