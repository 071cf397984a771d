// What Qt itself costs, for bench/app-figures.sh to set the program beside:
//   tovrin-bare-tray            a tray icon and nothing else
//   tovrin-bare-tray --card     besides, a frameless window of the panel's
//                               size that shows one rounded card on Alt+Space
//                               and hides on Escape
// It links Qt Widgets alone and loads nothing else of its own.
#include "bench/BareCard.hpp"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

class CardWindow : public QWidget {
public:
    CardWindow()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::NoDropShadowWindowHint) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(tovrin::bench::bareCardWidth, tovrin::bench::bareCardHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        tovrin::bench::paintBareCard(painter, QRectF(rect()));
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            hide();
        }
    }
};

// Alt+Space on the root window, with Caps Lock and Num Lock (Mod2) either
// way, as a desktop program grabs its hot key.
class HotKey : public QAbstractNativeEventFilter {
public:
    explicit HotKey(QWidget& card) : card_(card) {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr) {
            return;
        }
        connection_ = x11->connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 0x20);
        space_ = codes != nullptr ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        for (const int locks : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2),
                                int(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
            xcb_grab_key(connection_, 1, root, std::uint16_t(XCB_MOD_MASK_1 | locks), space_,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        }
        xcb_flush(connection_);
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS ||
            static_cast<const xcb_key_press_event_t*>(message)->detail != space_) {
            return false;
        }
        if (!card_.isVisible()) {
            card_.show();
            card_.raise();
            card_.activateWindow();
        }
        return true;
    }

private:
    QWidget& card_;
    xcb_connection_t* connection_ = nullptr;
    xcb_keycode_t space_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap pixmap(22, 22);
    pixmap.fill(QColor(40, 110, 200));
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.show();
    std::unique_ptr<CardWindow> card;
    std::unique_ptr<HotKey> hotKey;
    if (argc > 1 && std::strcmp(argv[1], "--card") == 0) {
        card = std::make_unique<CardWindow>();
        // The window exists, unmapped, from the start, as the panel does.
        card->winId();
        hotKey = std::make_unique<HotKey>(*card);
    }
    return QApplication::exec();
}
