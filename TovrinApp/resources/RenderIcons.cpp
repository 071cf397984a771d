// Renders the application icons from their SVG documents into PNG files at
// the sizes the program shows them, at build time, so that the program itself
// needs no SVG renderer:
//   tovrin-render-icons OUTPUT_DIR SIZES SVG...
// writes OUTPUT_DIR/<name>-<size>.png for every SVG and every size in SIZES
// (comma-separated pixel sizes), the same pixels the SVG icon engine gives
// for a square pixmap of that size.
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: tovrin-render-icons OUTPUT_DIR SIZES SVG...\n", stderr);
        return 2;
    }
    const QString outputDirectory = arguments.at(1);
    QList<int> sizes;
    for (const QString& text : arguments.at(2).split(QLatin1Char(','))) {
        bool isNumber = false;
        const int size = text.toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "not a pixel size: %s\n", qPrintable(text));
            return 2;
        }
        sizes.append(size);
    }
    for (const QString& source : arguments.mid(3)) {
        QSvgRenderer renderer(source);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(source));
            return 1;
        }
        for (const int size : sizes) {
            // As the icon engine draws it: the document scaled to fit the
            // square, keeping its proportions, centred.
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QSizeF drawn = renderer.defaultSize();
            drawn.scale(size, size, Qt::KeepAspectRatio);
            QRectF target(QPointF(), drawn);
            target.moveCenter(QRectF(0, 0, size, size).center());
            QPainter painter(&image);
            renderer.render(&painter, target);
            painter.end();
            const QString path = outputDirectory + QLatin1Char('/') +
                                 QFileInfo(source).completeBaseName() + QLatin1Char('-') +
                                 QString::number(size) + QStringLiteral(".png");
            if (!image.save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
