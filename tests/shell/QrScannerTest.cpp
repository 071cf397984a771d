/*
 * Follows QR payloads through the scanner until they are account items or a failure text. The
 * first test feeds payload strings straight in, the second starts from a picture of a screen, and
 * the clipboard tests start from mime data that holds files, images or text. Results go through
 * one comparison helper where the fields matter, and expected error texts are taken from the
 * import parser itself. A fixed clock is passed wherever items are made.
 */
#include "shell/QrScanner.hpp"

#include "core/base/Base64.hpp"
#include "core/base/CoreError.hpp"
#include "core/base/Url.hpp"
#include "core/totp/TotpPlaintext.hpp"
#include "support/app/QrImages.hpp"
#include "totp/ProtobufWriter.hpp"
#include "totp/TotpItemFields.hpp"

#include <QBuffer>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tovrin {

// gtest finds this by argument-dependent lookup, so it has to stand in the namespace of
// QrScanOutcome and not in the unnamed one below. Items are printed as a count, and the failure
// text shows why a scan went wrong.
inline void PrintTo(const QrScanOutcome& outcome, std::ostream* out) {
    *out << "kind " << static_cast<int>(outcome.kind) << ", " << outcome.items.size()
         << " items, failure \"" << outcome.failureText << "\"";
}

namespace {

using testing::fieldsOf;
using testing::fixedClock;
using testing::ProtobufWriter;
using testing::qrImage;
using testing::TotpItemFields;
using Kind = QrScanOutcome::Kind;

const std::string acmeUri = "otpauth://totp/Acme:alice?secret=JBFHX9CSUMMI2IFV&issuer=Acme";
const TotpItemFields acme{"Acme", "alice", "JBFHX9CSUMMI2IFV"};
const std::string betaUri = "otpauth://totp/Beta:bob?secret=GEZDGNBVGY3TQOJQ&issuer=Beta";
const TotpItemFields beta{"Beta", "bob", "GEZDGNBVGY3TQOJQ"};

// A link as an authenticator's export screen shows it, with three accounts.
std::string migrationLink() {
    // Accounts are nested messages: each entry is written to a writer of its own and then embedded
    // in the payload as a repeated field 1. The secrets are raw bytes here, not Base32 text as in
    // an otpauth URI, and the first one holds bytes that are not printable.
    ProtobufWriter payload;
    const struct {
        std::string secret, name, issuer;
    } entries[] = {{"Hello!\xde\xad\xbe\xef", "carol", "Gamma"},
                   {"abcdefghij", "dave", "Delta"},
                   {"0123456789", "erin", "Epsilon"}};
    for (const auto& entry : entries) {
        ProtobufWriter message;
        message.bytesField(1, entry.secret)
            .bytesField(2, entry.name)
            .bytesField(3, entry.issuer)
            .varintField(4, 1)
            .varintField(5, 1)
            .varintField(6, 2);
        payload.messageField(1, message);
    }
    // Base64 can contain '+', '/' and '=', which have meanings of their own in a query, so the
    // data is percent-encoded after the Base64 step.
    return "otpauth-migration://offline?data=" +
           Url::percentEncoded(base64::encode(payload.text()));
}

// Asks the parser for its message, so the tables need no copy of the wording and prove that the
// scanner hands the text on unchanged. A payload that parses by mistake is reported as a failure,
// since an empty string would otherwise look like a valid expectation.
std::string parseError(const std::string& payload) {
    try {
        TotpEngine::parseImportText(payload);
    } catch (const CoreError& error) {
        return error.description();
    }
    ADD_FAILURE() << "payload parsed";
    return {};
}

// The defaults are expectations too: a case that names just Kind::noQRFound also demands no items
// and an empty failure text.
struct Expected {
    Kind kind;
    std::vector<TotpItemFields> items = {};
    std::string failureText = {};
};

void expectOutcome(const QrScanOutcome& outcome, const Expected& expected) {
    // When the kind is wrong, the failure text printed beside it usually names the payload
    // problem.
    EXPECT_EQ(outcome.kind, expected.kind) << outcome.failureText;
    EXPECT_EQ(fieldsOf(outcome.items), expected.items);
    EXPECT_EQ(outcome.failureText, expected.failureText);
}

TEST(QrScannerTest, TurnsPayloadsIntoItemsOrTheLastFailure) {
    const std::string plainText = "https://example.com/login";
    // One good payload is enough for Kind::items, and the failure text then stays empty even if
    // another payload failed. Adding "&digits=6" makes a different string with the same account
    // fields, so acme is expected twice. A payload that holds just a comment line has no parser
    // error to report and gets the scanner's own text.
    const struct {
        const char* name;
        std::vector<std::string> payloads;
        Expected expected;
    } cases[] = {
        {"nothing found", {}, {Kind::noQRFound}},
        {"one URI", {acmeUri}, {Kind::items, {acme}}},
        {"two URIs in order", {betaUri, acmeUri}, {Kind::items, {beta, acme}}},
        {"the same secret twice is kept for the store to skip",
         {acmeUri, acmeUri + "&digits=6"},
         {Kind::items, {acme, acme}}},
        {"a failing payload beside a good one", {plainText, acmeUri}, {Kind::items, {acme}}},
        {"plain text", {plainText}, {Kind::failed, {}, parseError(plainText)}},
        {"the last failure wins",
         {"otpauth://hotp/x?secret=JBSWY3DP", plainText},
         {Kind::failed, {}, parseError(plainText)}},
        {"a payload without any entry",
         {"# exported codes"},
         {Kind::failed, {}, QrScanner::noOtpauthPayloadText}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        expectOutcome(QrScanner::outcomeFromPayloads(testCase.payloads, fixedClock),
                      testCase.expected);
    }
}

TEST(QrScannerTest, ReadsEveryAccountOfAMigrationCodeOnScreen) {
    QImage screen = testing::lightPage({1280, 800});
    // Three accounts make a long link and so a dense code; 4 pixels a module keep it readable on
    // the large page.
    testing::paintCode(screen, qrImage(migrationLink(), 4), {400, 200});

    const QrScanOutcome outcome = QrScanner::scanCapturedImage(screen, fixedClock);

    // Has to stop the test on a mismatch, because items[1] is accessed below.
    ASSERT_EQ(outcome.kind, Kind::items);
    std::vector<std::string> names;
    for (const TotpItem& item : outcome.items) {
        names.push_back(item.issuer + ":" + item.account);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Gamma:carol", "Delta:dave", "Epsilon:erin"}));
    // The raw secret comes back as Base32: 10 bytes are 80 bits, and at 5 bits a character that
    // gives 16 characters without padding.
    EXPECT_EQ(outcome.items[1].secret, "MFRGGZDFMZTWQ2LK"); // "abcdefghij"
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ClipboardScanTest : public ::testing::Test {
protected:
    // The file is closed when out goes out of scope, so its contents are complete before a scan
    // sees the path. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    QString file(const QString& name, const QByteArray& contents) {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
        return path;
    }

    // Puts the paths in as file URLs, the form in which copied files reach a clipboard.
    static void setFiles(QMimeData& data, const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.push_back(QUrl::fromLocalFile(path));
        }
        data.setUrls(urls);
    }

    QTemporaryDir folder;
};

TEST_F(ClipboardScanTest, TakesTheFirstSourceThatHoldsACode) {
    const QString acmeFile = file("acme.png", png(qrImage(acmeUri, 4)));
    const QString plainFile = file("plain.png", png(testing::lightPage({50, 50})));
    // The cases fix the order of sources: files, then image data, then text. A source that holds
    // no code passes the turn on; plain.png, for instance, leads to the image beside it. Text is
    // the last resort, and there a parse error is reported instead of being skipped.
    const struct {
        const char* name;
        std::function<void(QMimeData&)> fill;
        Expected expected;
    } cases[] = {
        {"a file before image data and text",
         [&](QMimeData& data) {
             setFiles(data, {acmeFile});
             data.setImageData(qrImage(betaUri, 4));
             data.setText(QString::fromStdString(betaUri));
         },
         {Kind::items, {acme}}},
        {"codes of every file in order",
         [&](QMimeData& data) {
             // The file without a code stands in the middle, so the test also shows that it
             // neither ends the walk nor adds a failure.
             setFiles(data, {file("beta.png", png(qrImage(betaUri, 3))), plainFile, acmeFile});
         },
         {Kind::items, {beta, acme}}},
        {"an image when the files hold no code",
         [&](QMimeData& data) {
             setFiles(data, {plainFile});
             data.setImageData(qrImage(betaUri, 4));
         },
         {Kind::items, {beta}}},
        {"encoded data of an image type",
         [&](QMimeData& data) { data.setData("image/png", png(qrImage(betaUri, 4))); },
         {Kind::items, {beta}}},
        {"a copied URI as text",
         [&](QMimeData& data) { data.setText(QString::fromStdString("\n  " + acmeUri + "  \n")); },
         {Kind::items, {acme}}},
        {"text that is no otpauth material",
         [&](QMimeData& data) { data.setText("hello there"); },
         {Kind::failed, {}, parseError("hello there")}},
        {"white space only", [&](QMimeData& data) { data.setText(" \n\t "); }, {Kind::noQRFound}},
        {"an empty clipboard", [](QMimeData&) {}, {Kind::noQRFound}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Fresh data for each case, as formats set by an earlier one would otherwise still be
        // there and could win.
        QMimeData data;
        testCase.fill(data);
        expectOutcome(QrScanner::scanClipboard(&data, fixedClock), testCase.expected);
    }
    // A null pointer counts as an empty clipboard.
    expectOutcome(QrScanner::scanClipboard(nullptr), {Kind::noQRFound});
}

TEST_F(ClipboardScanTest, ReadsOnlyRegularFilesOfAnImagesSize) {
    const QString fifo = folder.filePath("fifo.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray huge = png(qrImage(acmeUri, 4));
    // Zero bytes after the end of a PNG do not stop it from being decoded, so the acme code would
    // still be found if the file were read. Its size, 32 MiB plus the picture, is what must keep
    // it out.
    huge.append(QByteArray(32 * 1024 * 1024, '\0'));
    // Besides the FIFO, /dev/zero would never reach an end, a folder has no contents to read, and
    // the missing file must be passed over without an error.
    const QStringList unreadable = {fifo, // opening it for reading would wait for a writer
                                    "/dev/zero", folder.path(), folder.filePath("missing.png"),
                                    file("huge.png", huge)};
    for (const QString& path : unreadable) {
        SCOPED_TRACE(path.toStdString());
        QMimeData data;
        setFiles(data, {path});
        EXPECT_EQ(QrScanner::clipboardPayloads(data), std::vector<std::string>{});
    }

    // A URL that is not a local file yields no payload, even though its name ends like an image.
    QMimeData remote;
    remote.setUrls({QUrl("https://example.com/code.png")});
    EXPECT_EQ(QrScanner::clipboardPayloads(remote), std::vector<std::string>{});
}

} // namespace
} // namespace tovrin
