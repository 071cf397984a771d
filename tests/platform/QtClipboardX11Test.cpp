// The clipboard layer against a real X server: what another program sees of
// our copies, and how the change count follows the desktop.
#include "platform/QtClipboard.hpp"
#include "support/app/Xclip.hpp"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using testing::processEventsFor;
using testing::processEventsUntil;
using testing::readClipboardWithXclip;
using testing::takeClipboardWithXclip;
using testing::XclipOwner;

TEST(QtClipboardX11Test, anotherProgramSeesTheTextAndTheMarkersOfASensitiveCopy) {
    QtClipboard clipboard;
    clipboard.writeText("492 817", true);

    // TARGETS is the X11 request for the list of formats the owner offers, so the markers are
    // checked as another program would find them.
    const auto targets = readClipboardWithXclip("TARGETS");
    ASSERT_EQ(targets.exitCode, 0);
    for (const char* type : {"org.nspasteboard.ConcealedType", "org.nspasteboard.TransientType",
                             "x-kde-passwordManagerHint", "UTF8_STRING"}) {
        EXPECT_TRUE(targets.output.contains(type))
            << type << " missing in " << targets.output.data();
    }
    EXPECT_EQ(readClipboardWithXclip("UTF8_STRING").output, "492 817");
    // The hint's content matters as well as its presence: password-aware clipboard managers look
    // for the value "secret".
    EXPECT_EQ(readClipboardWithXclip("x-kde-passwordManagerHint").output, "secret");
}

TEST(QtClipboardX11Test, aPlainCopyCarriesNoMarkers) {
    QtClipboard clipboard;
    clipboard.writeText("alice@example.com", false);

    const auto targets = readClipboardWithXclip("TARGETS");
    ASSERT_EQ(targets.exitCode, 0);
    // The shared prefix covers both the concealed and the transient marker in one check.
    EXPECT_FALSE(targets.output.contains("org.nspasteboard"));
    EXPECT_FALSE(targets.output.contains("x-kde-passwordManagerHint"));
    EXPECT_EQ(readClipboardWithXclip("UTF8_STRING").output, "alice@example.com");
}

TEST(QtClipboardX11Test, theCountMovesOncePerOwnWriteAndOnAnotherProgramsCopy) {
    QtClipboard clipboard;
    const auto start = clipboard.changeCount();
    clipboard.writeText("first", true);
    // No events have been processed since the write, so the count has to move inside writeText
    // itself.
    EXPECT_EQ(clipboard.changeCount(), start + 1);
    processEventsFor(200); // the server's notice of our own ownership must not count
    EXPECT_EQ(clipboard.changeCount(), start + 1);

    XclipOwner other("from elsewhere");
    // Waits for more than start + 1 rather than an exact number, since only a write of our own is
    // held to a single step.
    ASSERT_TRUE(processEventsUntil([&] { return clipboard.changeCount() > start + 1; }));
    EXPECT_EQ(clipboard.text(), "from elsewhere");
}

TEST(QtClipboardX11Test, aWriteTakesTheClipboardBackFromAnotherProgram) {
    QtClipboard clipboard;
    clipboard.writeText("ours", true);
    XclipOwner other("theirs");
    // Ownership must really have passed to the other program first, or the write below would have
    // nothing to take back.
    ASSERT_TRUE(processEventsUntil([&] { return clipboard.text() == "theirs"; }));

    clipboard.writeText("ours again", true);
    // xclip serves its selection until another owner replaces it, so its exit shows that the write
    // took ownership.
    EXPECT_TRUE(other.hasExited()) << "the other owner kept the selection";
    EXPECT_EQ(readClipboardWithXclip("UTF8_STRING").output, "ours again");
}

TEST(QtClipboardX11Test, clearEmptiesTheClipboardEvenWhenAnotherProgramOwnsIt) {
    QtClipboard clipboard;
    clipboard.writeText("492817", true);
    // The other owner holds the same text we wrote, so comparing contents could not tell whose
    // copy is on the clipboard.
    const auto manager = takeClipboardWithXclip(clipboard, "492817");

    clipboard.clear();
    EXPECT_TRUE(manager->hasExited()) << "the other owner kept the selection";
    // With no owner left there is nothing to convert, and xclip reports that with a nonzero exit
    // code.
    EXPECT_NE(readClipboardWithXclip("UTF8_STRING").exitCode, 0);
    // nullopt means there is no text at all, which differs from an empty string.
    EXPECT_EQ(clipboard.text(), std::nullopt);
}

} // namespace
} // namespace tovrin
