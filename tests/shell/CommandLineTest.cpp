/*
 * Runs CommandLine::answer over a table of argument lists and checks what each one leads to: no
 * value, so that the program starts, or an exit status with text for one of the two streams. The
 * fixture sets the application name and version first and puts the old ones back afterwards, since
 * the expected version line is made of them. The answer comes back as a value, so one test can go
 * through the whole table in one process.
 */
#include "shell/CommandLine.hpp"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Name and version are static to the process: unless they are saved here, the test values
        // would stay in force for later tests in the same binary.
        savedName = QCoreApplication::applicationName();
        savedVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationName(QStringLiteral("Tovrin"));
        QCoreApplication::setApplicationVersion(QStringLiteral("3.7"));
    }
    void TearDown() override {
        QCoreApplication::setApplicationName(savedName);
        QCoreApplication::setApplicationVersion(savedVersion);
    }

    QString savedName;
    QString savedVersion;
};

TEST_F(CommandLineTest, OnlyHelpAndVersionAnswerAndAnythingElseIsAnError) {
    struct Case {
        const char* name;
        QStringList arguments;
        std::optional<int> status; // nothing: the program starts
        const char* output;        // in standard output
        const char* error;         // in standard error
    };
    const Case cases[] = {
        {"no arguments start the program", {}, std::nullopt, "", ""},
        {"--version prints name and version", {"--version"}, 0, "Tovrin 3.7\n", ""},
        {"-v is --version", {"-v"}, 0, "Tovrin 3.7\n", ""},
        {"--help names both options", {"--help"}, 0, "--version", ""},
        {"-h is --help", {"-h"}, 0, "--help", ""},
        {"help wins over a later version", {"--help", "--version"}, 0, "Usage:", ""},
        {"an unknown long option", {"--unlock-all"}, 1, "", "Unknown option 'unlock-all'"},
        {"an unknown short option", {"-x"}, 1, "", "Unknown option 'x'"},
        {"--help-all is not ours", {"--help-all"}, 1, "", "Unknown option 'help-all'"},
        {"an unknown option beside --version", {"--version", "--bogus"}, 1, "", "bogus"},
        {"an unknown option points at --help", {"--bogus"}, 1, "", "tovrin-app --help"},
        {"a stray argument", {"vault.enc"}, 1, "", "Unexpected argument 'vault.enc'"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The program path stands first, as in argv; its last part is what the case expecting
        // "tovrin-app --help" finds in the error.
        const auto exit = CommandLine::answer(QStringList{QStringLiteral("/usr/bin/tovrin-app")} +
                                              test.arguments);
        // Both sides must agree on having a value before either is dereferenced below.
        ASSERT_EQ(exit.has_value(), test.status.has_value());
        if (!exit) {
            continue;
        }
        EXPECT_EQ(exit->status, *test.status);
        // Texts are matched as substrings, so the messages may say more around them. The other
        // stream has to be empty.
        if (*test.status == 0) {
            EXPECT_TRUE(exit->standardError.isEmpty());
            EXPECT_TRUE(exit->standardOutput.contains(QString::fromUtf8(test.output)))
                << exit->standardOutput.toStdString();
        } else {
            EXPECT_TRUE(exit->standardOutput.isEmpty());
            EXPECT_TRUE(exit->standardError.contains(QString::fromUtf8(test.error)))
                << exit->standardError.toStdString();
        }
    }
}

} // namespace
} // namespace tovrin
