// A stand-in for another program that shows a QR code: puts the image of
// argv[1] on the screen at (argv[2], argv[3]) and says "shown" once the
// window is on screen.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

class ImageWindow : public QRasterWindow {
public:
    explicit ImageWindow(QImage image) : image_(std::move(image)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, image_);
        if (!announced_) {
            announced_ = true;
            // Once the pixels are sent, a reply on our connection proves the
            // server has drawn them: the reader grabs the screen on a
            // connection of its own, which the server does not order with
            // ours.
            QTimer::singleShot(0, [] {
                auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
                xcb_connection_t* connection = x11->connection();
                std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                                    nullptr));
                std::puts("shown");
                std::fflush(stdout);
            });
        }
    }

private:
    QImage image_;
    bool announced_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    ImageWindow window(image);
    window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window.setGeometry(std::atoi(argv[2]), std::atoi(argv[3]), image.width(), image.height());
    window.show();
    return app.exec();
}
