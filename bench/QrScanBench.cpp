#include "shell/QrDetector.hpp"
#include "shell/QrScanner.hpp"
#include "support/app/QrImages.hpp"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

// One screen scan as the user meets it: the whole screen read from the X
// server and searched for QR codes. A window covering the screen shows a
// code of an ordinary size (4 px a module) somewhere on a busy page, so the
// quick search finds it; the empty screen costs every pass (quick, thorough,
// inverted), which is the slowest answer a scan can give.

namespace {

using namespace tovrin;

const std::string uri =
    "otpauth://totp/Bench:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Bench";

class PageWindow : public QRasterWindow {
public:
    void showPage(QImage page) {
        page_ = std::move(page);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, page_); }

private:
    QImage page_;
};

PageWindow* window = nullptr;

// Lets the X server and the window catch up, for at most `ms`.
void processEventsFor(
    int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && !done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Text and boxes, so the reader has something else to look at.
QImage busyPage(QSize size, bool withCode) {
    QImage page = testing::lightPage(size);
    QPainter painter(&page);
    painter.setPen(Qt::darkGray);
    for (int y = 20; y < size.height(); y += 24) {
        painter.drawText(20, y,
                         QString("Account settings · two-factor · recovery codes · ").repeated(8));
    }
    painter.end();
    if (withCode) {
        testing::paintCode(page, testing::qrImage(uri, 4), {size.width() / 2, size.height() / 3});
    }
    return page;
}

void showPage(bool withCode) {
    window->showPage(busyPage(window->size(), withCode));
    processEventsFor(300);
}

QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

void BM_FullScreenScan(benchmark::State& state) {
    showPage(true);
    for (auto _ : state) {
        const QrScanOutcome outcome = QrScanner::scanCapturedImage(grabScreen());
        if (outcome.kind != QrScanOutcome::Kind::items) {
            state.SkipWithError("the code on screen was not found");
            return;
        }
    }
}
BENCHMARK(BM_FullScreenScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GrabOnly(benchmark::State& state) {
    showPage(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(grabScreen());
    }
}
BENCHMARK(BM_GrabOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeOnly(benchmark::State& state) {
    showPage(true);
    const QImage screen = grabScreen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QrDetector::payloadsInImage(screen));
    }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullScreenScanWithoutCode(benchmark::State& state) {
    showPage(false);
    for (auto _ : state) {
        const QrScanOutcome outcome = QrScanner::scanCapturedImage(grabScreen());
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_FullScreenScanWithoutCode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("bench_QrScan needs an X display (scripts/bench.sh gives it one)\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    PageWindow page;
    page.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    page.setGeometry(QGuiApplication::primaryScreen()->geometry());
    page.show();
    processEventsFor(5000, [&] { return page.isExposed(); });
    if (!page.isExposed()) {
        return 1;
    }
    window = &page;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::printf("screen %dx%d\n", screen.width(), screen.height());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
