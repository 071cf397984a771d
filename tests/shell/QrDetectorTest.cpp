/*
 * Checks what QR payloads come out of an image, given either as pixels or as encoded bytes, and
 * how opening a reader module fails. The pictures are drawn in memory by small helpers, so no
 * sample files are needed. Both image tests walk a table and compare whole lists, so order, a
 * missing payload and a surplus one all count. The last test goes below the detector and works on
 * the reader library directly.
 */
#include "shell/QrDetector.hpp"

#include "shell/QrReaderLibrary.hpp"
#include "support/app/QrImages.hpp"

#include <QBuffer>
#include <QLibraryInfo>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::lightPage;
using testing::paintCode;
using testing::qrImage;
using Payloads = std::vector<std::string>;

const std::string uri = "otpauth://totp/Acme:alice@example.com?secret=JBFHX9CSUMMI2IFV&issuer=Acme";
const std::string otherUri = "otpauth://totp/Beta:bob?secret=GEZDGNBVGY3TQOJQ&issuer=Beta";

struct ImageCase {
    const char* name;
    QImage image;
    Payloads expected;
};

// Gives the code a surrounding page, so the reader has to locate it first. The rotated case relies
// on this too: the page leaves room for the corners of a code turned by 30 degrees.
QImage onPage(const QImage& code, QSize size, QPoint at, double degrees = 0) {
    QImage page = lightPage(size);
    paintCode(page, code, at, degrees);
    return page;
}

// The codes start 460 pixels apart at 5 pixels a module, so the left one must stay under 92
// modules in width or the two would overlap. The left code is expected first in the result.
QImage withTwoCodes(const std::string& left, const std::string& right) {
    QImage page = lightPage({900, 400});
    paintCode(page, qrImage(left, 5), {20, 20});
    paintCode(page, qrImage(right, 5), {480, 20});
    return page;
}

// Black modules on a transparent ground, as drawing programs export them.
QImage transparentCode(const std::string& text) {
    // The cast below reads four bytes a pixel with an alpha channel, which this format guarantees
    // whatever qrImage returned.
    QImage code = qrImage(text, 4).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < code.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(code.scanLine(y));
        for (int x = 0; x < code.width(); ++x) {
            // The ground becomes black with alpha 0, the same colour as the modules, so alpha
            // alone tells them apart. A reader that dropped alpha would see a solid black square.
            if (line[x] == qRgb(255, 255, 255)) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return code;
}

TEST(QrDetectorTest, FindsCodesAsTheyAppearOnScreens) {
    // The expected lists also fix how payloads are tidied: the same text found twice is given
    // once, surrounding white space is cut off, and a payload that is then empty is left out.
    const ImageCase cases[] = {
        {"one pixel a module", qrImage(uri, 1), {uri}},
        {"four pixels a module", qrImage(uri, 4), {uri}},
        {"six pixels a module", qrImage(uri, 6), {uri}},
        {"small code on a large page", onPage(qrImage(uri, 2), {1280, 800}, {700, 500}), {uri}},
        {"light on dark", qrImage(uri, 4, Qt::white, QColor(30, 30, 30)), {uri}},
        {"rotated a quarter", qrImage(uri, 4).transformed(QTransform().rotate(90)), {uri}},
        {"rotated 30 degrees", onPage(qrImage(uri, 6), {600, 600}, {100, 100}, 30), {uri}},
        // 1001 pixels: every row is padded, which only a reader told the
        // row stride reads correctly.
        {"width not a multiple of four", onPage(qrImage(uri, 3), {1001, 403}, {13, 7}), {uri}},
        {"grey scale image", qrImage(uri, 4).convertToFormat(QImage::Format_Grayscale8), {uri}},
        {"transparent ground", transparentCode(uri), {uri}},
        {"two codes", withTwoCodes(uri, otherUri), {uri, otherUri}},
        {"the same code twice", withTwoCodes(uri, uri), {uri}},
        {"payload with white space around it", qrImage("  \n" + uri + "\n ", 4), {uri}},
        {"payload of white space only", qrImage("   ", 4), {}},
        {"no code", lightPage({640, 480}), {}},
        {"null image", QImage(), {}},
    };
    for (const ImageCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(QrDetector::payloadsInImage(testCase.image), testCase.expected);
    }
}

// Without a Qt writer for the format the array stays empty, and a case that expects a payload then
// fails.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(QrDetectorTest, ReadsEncodedImagesAndIgnoresDataThatIsNoImage) {
    // A PNG begins with an 8 byte signature and a 25 byte header chunk, 33 bytes in all. Cutting
    // at 40 therefore keeps a valid start but no pixel data, so the data looks like a PNG and
    // still has to yield an empty list.
    const struct {
        const char* name;
        QByteArray data;
        Payloads expected;
    } cases[] = {
        {"PNG", encoded(qrImage(uri, 4), "PNG"), {uri}},
        {"JPEG", encoded(qrImage(uri, 6), "JPEG"), {uri}},
        {"BMP", encoded(qrImage(uri, 4), "BMP"), {uri}},
        {"truncated PNG", encoded(qrImage(uri, 4), "PNG").left(40), {}},
        {"text", QByteArray("otpauth://totp/x?secret=JBSWY3DP"), {}},
        {"empty", QByteArray(), {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(QrDetector::payloadsInImageData(testCase.data), testCase.expected);
    }
}

// The reader is a module opened on the first scan; one that is missing, or a
// library that is not this program's reader, is an error that names it.
TEST(QrReaderLibraryTest, AMissingOrForeignModuleIsAnErrorThatNamesIt) {
    // The real reader has to load first; otherwise the errors below could come from a setup in
    // which no module opens at all.
    EXPECT_NO_THROW(QrReaderLibrary::get());
    // Qt's own core library exists and can be loaded, so this case gets past the dynamic loader
    // and must be turned down by the check that follows.
    const std::string qtCore =
        QLibraryInfo::path(QLibraryInfo::LibrariesPath).toStdString() + "/libQt6Core.so.6";
    const struct Case {
        const char* name;
        std::string module;
        const char* reason;
    } cases[] = {
        {"missing", "tovrin-no-such-reader.so", "cannot open shared object file"},
        {"another library", qtCore, "版本不符"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        try {
            // A normal return reaches ADD_FAILURE. An exception of another type is not caught here
            // and fails the test through gtest.
            QrReaderLibrary::open(testCase.module.c_str());
            ADD_FAILURE() << "opened";
        } catch (const QrReaderError& error) {
            EXPECT_NE(error.description().find(testCase.module), std::string::npos);
            EXPECT_NE(error.description().find(testCase.reason), std::string::npos)
                << error.description();
        }
    }
}

} // namespace
} // namespace tovrin
