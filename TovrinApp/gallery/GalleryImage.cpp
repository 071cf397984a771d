#include "gallery/GalleryImage.hpp"

#include <QWidget>
#include <cstdio>

namespace tovrin::gallery {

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
    QImage image(widget.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(ground);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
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
    return QDir(QString::fromLocal8Bit(argv[1]));
}

} // namespace tovrin::gallery
