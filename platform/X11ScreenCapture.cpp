#include "platform/X11ScreenCapture.hpp"

#include "platform/RegionSelectorWindow.hpp"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace tovrin {

X11ScreenCapture::X11ScreenCapture() = default;

X11ScreenCapture::~X11ScreenCapture() = default;

void X11ScreenCapture::captureRegion(Completion completion) {
    if (completion_) {
        cancelLater(this, std::move(completion));
        return;
    }
    completion_ = std::move(completion);
    for (QScreen* screen : QGuiApplication::screens()) {
        QImage picture = screen->grabWindow(0).toImage();
        if (picture.isNull()) {
            continue;
        }
        auto selector = std::make_unique<RegionSelectorWindow>(screen, std::move(picture));
        connect(selector.get(), &RegionSelectorWindow::regionSelected, this,
                [this](const QImage& region) {
                    finish({ScreenCaptureResult::Status::captured, region});
                });
        connect(selector.get(), &RegionSelectorWindow::cancelled, this, [this] {
            finish({ScreenCaptureResult::Status::cancelled, {}});
        });
        selectors_.push_back(std::move(selector));
    }
    if (selectors_.empty()) {
        // Nothing could be read: a screen without a picture is a capture
        // that failed, not one the user gave up.
        QTimer::singleShot(0, this, [this] {
            finish({ScreenCaptureResult::Status::unreadable, {}});
        });
        return;
    }
    for (const auto& selector : selectors_) {
        selector->begin();
    }
}

std::vector<RegionSelectorWindow*> X11ScreenCapture::selectors() const {
    std::vector<RegionSelectorWindow*> windows;
    for (const auto& selector : selectors_) {
        windows.push_back(selector.get());
    }
    return windows;
}

void X11ScreenCapture::finish(ScreenCaptureResult result) {
    if (!completion_) {
        return;
    }
    // The windows go away before the caller sees the result, and are
    // deleted later: this runs inside one of their event handlers.
    for (auto& selector : selectors_) {
        selector->hide();
        selector.release()->deleteLater();
    }
    selectors_.clear();
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    completion(std::move(result));
}

} // namespace tovrin
