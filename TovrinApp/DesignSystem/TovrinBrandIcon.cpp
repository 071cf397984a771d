#include "DesignSystem/TovrinBrandIcon.hpp"

#include "DesignSystem/DesignPalette.hpp"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <cmath>

// The icons are compiled into the static app library; naming the resource's
// initialiser here keeps the linker from dropping it.
static void initIconResources() {
    Q_INIT_RESOURCE(tovrin_icons);
}

namespace tovrin {

void addBrandAsterisk(QPainterPath& path, QPointF centre, qreal radius) {
    constexpr qreal sin60 = 0.8660254;
    const qreal x = centre.x();
    const qreal y = centre.y();
    path.moveTo(x - radius, y);
    path.lineTo(x + radius, y);
    path.moveTo(x - radius / 2, y - radius * sin60);
    path.lineTo(x + radius / 2, y + radius * sin60);
    path.moveTo(x - radius / 2, y + radius * sin60);
    path.lineTo(x + radius / 2, y - radius * sin60);
}

namespace TovrinBrandIcon {

namespace {

// The icon files for `name` in `directory`, one PNG image per size; empty
// when none is there.
QStringList iconFiles(const QString& directory, const char* name) {
    QStringList files;
    for (const int size : applicationIconSizes) {
        const QString path = directory + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('-') +
                             QString::number(size) + QLatin1String(".png");
        if (QFileInfo::exists(path)) {
            files.append(path);
        }
    }
    return files;
}

} // namespace

bool drawMenuBarGlyph(QPainter& painter, const QColor& color) {
    if (!painter.isActive()) {
        return false;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Drawn in a top-left origin; the glyph is symmetric about its middle,
    // so the card sits 3.1 from the top as from the bottom.
    QPainterPath card;
    card.addRoundedRect(QRectF(1, 3.1, 18, 11.8), 3.7, 3.7);
    painter.drawPath(card);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    QPainterPath asterisks;
    for (const qreal x : {5.3, 10.0, 14.7}) {
        addBrandAsterisk(asterisks, QPointF(x, 9.0), 1.65);
    }
    painter.drawPath(asterisks);
    painter.restore();
    return true;
}

QImage menuBarImage(const QColor& color, qreal devicePixelRatio) {
    QImage image(int(std::ceil(menuBarImageSize.width() * devicePixelRatio)),
                 int(std::ceil(menuBarImageSize.height() * devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    drawMenuBarGlyph(painter, color);
    return image;
}

namespace {

QIcon drawnMenuBarIcon(bool isDark, bool isHighlighted) {
    const QColor color = DesignPalette::ofScheme(isDark).primary;
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QImage image = menuBarImage(color, ratio);
        if (isHighlighted) {
            QImage backdrop(image.size(), QImage::Format_ARGB32_Premultiplied);
            backdrop.setDevicePixelRatio(ratio);
            backdrop.fill(Qt::transparent);
            QPainter painter(&backdrop);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(DesignPalette::withOpacity(color, isDark ? 0.24 : 0.16));
            painter.drawRoundedRect(QRectF(QPointF(0, 0), menuBarImageSize), 4, 4);
            painter.drawImage(QPointF(0, 0), image);
            painter.end();
            image = backdrop;
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon readApplicationIcon(bool isDark, const QString& directory) {
    const char* preferred = isDark ? "AppIconDark" : "AppIcon";
    const char* other = isDark ? "AppIcon" : "AppIconDark";
    QStringList files = iconFiles(directory, preferred);
    if (files.isEmpty()) {
        files = iconFiles(directory, other);
    }
    QIcon icon;
    for (const QString& file : files) {
        // Read as PNG and nothing else: a reader left to detect the format
        // loads every image format plugin (JPEG, GIF, SVG with Qt Svg, ...)
        // to ask each whether it knows the file.
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        const QPixmap pixmap = QPixmap::fromImageReader(&reader);
        if (pixmap.isNull()) {
            return {};
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// The shell asks for the icons at every opening and closing of the panel;
// they are drawn (or read) once, and the same icon handed back after that,
// which also lets a caller see that nothing changed.
QIcon menuBarIcon(bool isDark, bool isHighlighted) {
    static QIcon icons[2][2];
    QIcon& icon = icons[isDark][isHighlighted];
    if (icon.isNull()) {
        icon = drawnMenuBarIcon(isDark, isHighlighted);
    }
    return icon;
}

QIcon applicationIcon(bool isDark, const QString& directory) {
    static const bool resourcesReady = (initIconResources(), true);
    Q_UNUSED(resourcesReady);
    // Only the built-in icons are kept: they cannot change.
    if (directory != QLatin1String(applicationIconDirectory)) {
        return readApplicationIcon(isDark, directory);
    }
    static QIcon icons[2];
    static bool read[2] = {false, false};
    if (!read[isDark]) {
        icons[isDark] = readApplicationIcon(isDark, directory);
        read[isDark] = true;
    }
    return icons[isDark];
}

} // namespace TovrinBrandIcon

} // namespace tovrin
