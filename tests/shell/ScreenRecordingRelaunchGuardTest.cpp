/*
 * Covers three sides of the relaunch guard: the decision whether to relaunch at termination, the
 * marker files it leaves in the runtime folder, and how it recognises an application bundle. The
 * decision takes its inputs and the time as arguments, so a plain table is enough. The marker
 * tests work on real files and swap XDG_RUNTIME_DIR for a temporary folder while they run. Many of
 * them plant something hostile or odd at the marker's place and then check both the result and
 * what is left on disk.
 */
#include "shell/ScreenRecordingRelaunchGuard.hpp"

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using Guard = ScreenRecordingRelaunchGuard;
using Action = Guard::TerminationAction;
using std::chrono::seconds;

// Fixed, so ages are exact. The marker texts below that hold 1800000000 name this same instant and
// count as fresh.
const Date now = dateFromSeconds(1'800'000'000);

TEST(ScreenRecordingRelaunchGuardTest, RelaunchesOnlyABundleThatEndedWhileTheHelperWasInUse) {
    // A missing bundle or a deliberate quit outranks everything else. After that a visible helper
    // is enough, or settings opened no more than 300 s ago: 300 still relaunches, 301 does not. A
    // time even one second ahead of now does not count as recent.
    const struct {
        const char* name;
        bool hasAppBundle;
        bool quitOnPurpose;
        bool helperVisible;
        std::optional<Date> settingsOpenedAt;
        Action expected;
    } cases[] = {
        {"no bundle", false, false, true, now, Action::cleanQuitMarker},
        {"quit on purpose", true, true, true, now, Action::cleanQuitMarker},
        {"helper visible", true, false, true, std::nullopt, Action::relaunch},
        {"settings just opened", true, false, false, now, Action::relaunch},
        {"settings opened 300 s ago", true, false, false, now - seconds(300), Action::relaunch},
        {"settings opened 301 s ago", true, false, false, now - seconds(301),
         Action::cleanQuitMarker},
        {"settings opened in the future", true, false, false, now + seconds(1),
         Action::cleanQuitMarker},
        {"settings never opened", true, false, false, std::nullopt, Action::cleanQuitMarker},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(Guard::terminationDecision(testCase.hasAppBundle, testCase.quitOnPurpose,
                                             testCase.helperVisible, testCase.settingsOpenedAt,
                                             now),
                  testCase.expected);
    }
}

// Follows links, and gives an empty string for a file that cannot be opened.
std::string contents(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk when the
// function returns. It follows links as well.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Uses lstat, so a symbolic link reports its own type and not that of its target.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// A link counts as present even if its target is gone, which is what the deletion checks need.
bool present(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Markers go to a runtime folder of the test's own.
class MarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        runtime = folder.path().toStdString();
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        if (previous != nullptr) {
            // Copied at once, because the setenv that follows may invalidate the pointer from
            // getenv.
            savedRuntime = previous;
        }
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    void TearDown() override {
        // An empty optional means the variable was not set before, so it is removed again and not
        // set to an empty text.
        if (savedRuntime) {
            ::setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

    // Valid while XDG_RUNTIME_DIR is set; without it the path is an empty optional that must not
    // be dereferenced.
    fs::path resumeMarker() const { return *Guard::resumeMarkerPath(::getuid()); }

    // Reads with the guard's own age limit and by default at the fixed time, so the time written
    // into the marker decides whether it is fresh.
    bool consume(Date at = now) {
        return Guard::consumeResumeMarker(at, std::nullopt, ::getuid(), Guard::resumeMarkerMaxAge);
    }

    QTemporaryDir folder;
    fs::path runtime;
    std::optional<std::string> savedRuntime;
};

TEST_F(MarkerTest, CleanQuitMarkerIsWrittenPrivatelyAndReplacesAPlantedLink) {
    const fs::path marker = *Guard::cleanQuitMarkerPath(4242);
    EXPECT_EQ(marker, runtime / "tovrin-clean-quit-4242");
    const fs::path victim = runtime / "victim";
    writeFile(victim, "keep");
    // A writer that simply opened the marker's path would follow this link and overwrite the
    // victim.
    fs::create_symlink(victim, marker);

    Guard::writeCleanQuitMarker(4242);

    EXPECT_EQ(contents(victim), "keep");
    // As modeOf does not follow links, a regular file here means that the link was replaced, not
    // written through.
    EXPECT_TRUE(S_ISREG(modeOf(marker)));
    EXPECT_EQ(modeOf(marker) & 0777, 0600u);
    EXPECT_EQ(contents(marker), "clean-quit\n");
    Guard::removeCleanQuitMarker(4242);
    EXPECT_FALSE(present(marker));
    Guard::removeCleanQuitMarker(4242); // nothing there: no harm
}

TEST_F(MarkerTest, TerminationWithoutABundleLeavesTheCleanQuitMarker) {
    // A precondition: with a bundle around the test program the calls below could schedule a real
    // relaunch.
    ASSERT_EQ(Guard::currentAppBundlePath(), std::nullopt);
    Guard guard([] { return now; });
    // Settings opened just now would mean a relaunch if there were a bundle, so the missing bundle
    // is what leads to the marker here.
    guard.noteSettingsOpened();

    guard.handleTermination(true);
    // A second call must change nothing, neither scheduling a relaunch nor spoiling the marker.
    guard.handleTermination(true);

    EXPECT_FALSE(guard.hasScheduledRelaunch());
    EXPECT_EQ(contents(*Guard::cleanQuitMarkerPath(::getpid())), "clean-quit\n");
}

TEST_F(MarkerTest, ResumeMarkerIsFreshForTwentySecondsAndReadOnce) {
    // A marker slightly ahead of the clock is tolerated, one second but not three.
    const struct {
        const char* name;
        Date writtenAt;
        bool fresh;
    } cases[] = {
        {"just written", now, true},
        {"19 s ago", now - seconds(19), true},
        {"21 s ago", now - seconds(21), false},
        {"1 s ahead", now + seconds(1), true},
        {"3 s ahead", now + seconds(3), false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Guard::writeResumeMarker(testCase.writtenAt, std::nullopt, ::getuid());
        ASSERT_TRUE(present(resumeMarker()));
        EXPECT_EQ(modeOf(resumeMarker()) & 0777, 0600u);
        EXPECT_EQ(modeOf(resumeMarker().parent_path()) & 0777, 0700u);

        EXPECT_EQ(consume(), testCase.fresh);
        // The marker goes away whether or not it was fresh, so the stale cases leave nothing
        // behind for the next one.
        EXPECT_FALSE(present(resumeMarker()));
        EXPECT_FALSE(consume());
    }
}

TEST_F(MarkerTest, AnythingButTheUsersOwnSmallFileAtTheMarkerIsDeletedUnread) {
    const std::string freshTime = "1800000000.000000\n";
    const fs::path ownFile = runtime / "own";
    // The link's target belongs to the same user and holds a fresh time. If the link were followed
    // the marker would be believed, so the refusal must come from its being a link.
    writeFile(ownFile, freshTime);
    const struct {
        const char* name;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"a link to the user's own marker-like file",
         [&](const fs::path& marker) { fs::create_symlink(ownFile, marker); }},
        {"a FIFO", [](const fs::path& marker) { ASSERT_EQ(::mkfifo(marker.c_str(), 0600), 0); }},
        {"an empty file", [](const fs::path& marker) { writeFile(marker, ""); }},
        {"129 bytes", [](const fs::path& marker) { writeFile(marker, std::string(129, '1')); }},
        {"not a number", [](const fs::path& marker) { writeFile(marker, "soon\n"); }},
        {"a number and more", [](const fs::path& marker) { writeFile(marker, "1800000000 x"); }},
        {"infinity", [](const fs::path& marker) { writeFile(marker, "inf\n"); }},
        {"not a number at all", [](const fs::path& marker) { writeFile(marker, "nan\n"); }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The marker is planted directly, without the guard's writer, so its folder has to be made
        // here.
        fs::create_directories(resumeMarker().parent_path());
        testCase.plant(resumeMarker());

        EXPECT_FALSE(consume());
        EXPECT_FALSE(present(resumeMarker()));
    }
    // Deleting the planted link must remove the link itself and leave its target alone.
    EXPECT_EQ(contents(ownFile), freshTime);

    // Half a second before now, so it is fresh, and the refusals above were not caused by the
    // place or by the way the files are written.
    writeFile(resumeMarker(), "  1799999999.5 \n");
    EXPECT_TRUE(consume()) << "white space around the time is allowed";
}

TEST_F(MarkerTest, AMarkerOfAnotherUserIsNeitherWrittenToNorBelieved) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making files of another user needs root";
    }
    constexpr uid_t other = 65534;
    fs::create_directories(resumeMarker().parent_path());
    // The time is fresh, which leaves the owner as the reason for refusing it.
    writeFile(resumeMarker(), "1800000000\n");
    ASSERT_EQ(::chown(resumeMarker().c_str(), other, other), 0);
    EXPECT_FALSE(consume());
    EXPECT_FALSE(present(resumeMarker()));

    // Now the folder belongs to the other user, and the writer has to refuse it even though root
    // could write there.
    ASSERT_EQ(::chown(resumeMarker().parent_path().c_str(), other, other), 0);
    Guard::writeResumeMarker(now, std::nullopt, ::getuid());
    EXPECT_FALSE(present(resumeMarker()));
}

TEST_F(MarkerTest, AMarkerFolderThatIsALinkReceivesNothing) {
    const fs::path elsewhere = runtime / "elsewhere";
    fs::create_directories(elsewhere);
    // The link stands where the marker's folder should be, so a writer that followed it would put
    // the file into elsewhere.
    fs::create_symlink(elsewhere, resumeMarker().parent_path());

    Guard::writeResumeMarker(now, std::nullopt, ::getuid());

    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(MarkerTest, WithoutARuntimeFolderNoMarkerIsKept) {
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(Guard::cleanQuitMarkerPath(1), std::nullopt);
    EXPECT_EQ(Guard::resumeMarkerPath(::getuid()), std::nullopt);
    Guard::writeResumeMarker(now, std::nullopt, ::getuid());
    Guard::writeCleanQuitMarker(1);
    EXPECT_FALSE(consume());
    // The folder still exists after the variable is gone, so a path remembered from before would
    // show up as a file in it.
    EXPECT_TRUE(fs::is_empty(runtime));
}

TEST(ScreenRecordingRelaunchGuardTest, KnowsAnApplicationBundleByItsExtension) {
    // A link is resolved to the bundle it points to. The fixed paths show that the name needs the
    // extension: "/opt/app" ends in the same letters but has no dot.
    QTemporaryDir folder;
    const fs::path real = fs::path(folder.path().toStdString()) / "Real.app";
    fs::create_directories(real);
    const fs::path link = fs::path(folder.path().toStdString()) / "Link.APP";
    fs::create_symlink(real, link);

    EXPECT_EQ(Guard::appBundlePath(link), real);
    EXPECT_EQ(Guard::appBundlePath("/Applications/Tovrin.app"), "/Applications/Tovrin.app");
    EXPECT_EQ(Guard::appBundlePath("/usr/bin/tovrin-app"), std::nullopt);
    EXPECT_EQ(Guard::appBundlePath("/opt/app"), std::nullopt);
}

} // namespace
} // namespace tovrin
