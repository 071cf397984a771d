/*
 * Gives the gallery programs repeatable conditions and turns a widget into an image file. A
 * program turns off cursor blinking and reads its output folder, builds widgets under a scheme
 * palette, finishes their animations where needed, then renders and saves. Nothing is stored here
 * between calls, but the cursor setting holds for the whole application.
 */
#include "gallery/GalleryImage.hpp"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <cstdio>

namespace tovrin::gallery {

// Roles not set here keep the value of the application's default palette.
QPalette schemePalette(bool dark) {
    QPalette palette;
    const QColor window = dark ? QColor(30, 30, 32) : QColor(236, 236, 238);
    const QColor text = dark ? QColor(235, 235, 240) : QColor(28, 28, 30);
    for (const auto role : {QPalette::Window, QPalette::Base}) {
        palette.setColor(role, window);
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    palette.setColor(QPalette::PlaceholderText,
                     dark ? QColor(150, 150, 155) : QColor(130, 130, 135));
    palette.setColor(QPalette::Mid, dark ? QColor(90, 90, 96) : QColor(160, 160, 166));
    palette.setColor(QPalette::Highlight, dark ? QColor(10, 132, 255) : QColor(0, 122, 255));
    return palette;
}

QImage render(QWidget& widget, const QColor& ground) {
    widget.ensurePolished();
    // A 100 x 50 widget gets 200 x 100 pixels; the ratio set next lets it still paint in logical
    // units.
    QImage image(widget.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage holds uninitialised pixels, so it must be filled. Rendering with DrawChildren
    // alone leaves out the window background, which lets `ground` show wherever the widget paints
    // nothing.
    image.fill(ground);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void stopCursorBlink() {
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void finishAnimations(QObject& root) {
    QCoreApplication::processEvents();
    // An animation's end may start another (a fade after a slide), and its
    // handlers may delete animations: take them anew until none is left
    // running, with a bound in case one keeps restarting itself.
    for (int round = 0; round < 8; ++round) {
        bool moved = false;
        QList<QPointer<QAbstractAnimation>> animations;
        for (QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>()) {
            animations.append(animation);
        }
        for (const QPointer<QAbstractAnimation>& animation : animations) {
            // The pointer is null when an earlier animation's handler deleted this one. A negative
            // total duration means endless, and a member of a group is skipped because its group
            // drives its time.
            if (animation && animation->state() == QAbstractAnimation::Running &&
                animation->totalDuration() >= 0 && animation->group() == nullptr) {
                // A backward animation ends at 0: one of 200 ms jumps to 200 when running forward
                // and to 0 when running backward.
                const bool forward = animation->direction() == QAbstractAnimation::Forward;
                animation->setCurrentTime(forward ? animation->totalDuration() : 0);
                moved = true;
            }
        }
        QCoreApplication::processEvents();
        if (!moved) {
            return;
        }
    }
}

bool save(const QImage& image, const QString& path) {
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

std::optional<QDir> outputFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argc > 0 ? argv[0] : "gallery");
        return std::nullopt;
    }
    // The folder is not created here; if it does not exist, the failure shows up in save().
    return QDir(QString::fromLocal8Bit(argv[1]));
}

} // namespace tovrin::gallery
