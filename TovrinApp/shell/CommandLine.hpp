#pragma once

#include <QStringList>
#include <optional>

namespace tovrin {

// The program's own options: --help and --version print and end the
// program; anything else on the command line is an error. The desktop's
// toolkit takes its options (-platform, -display, ...) out of the arguments
// before the desktop application reads them.
namespace CommandLine {

// What the command line asks for instead of starting the desktop program.
struct Exit {
    int status = 0;
    QString standardOutput;
    QString standardError;
};

// The answer for these arguments (the program's name first), or nothing when
// the program should start. Needs a QCoreApplication (for the help text's
// program name).
std::optional<Exit> answer(const QStringList& arguments);

// answer() for a QCoreApplication made on argc and argv, before the desktop
// application exists: a terminal without a display still gets --help and
// --version. Arguments the toolkit might still take out give nothing here;
// they are judged again on the desktop application's arguments.
std::optional<Exit> answerBeforeDesktop(int argc, char** argv);

// Writes the texts to the standard streams and returns the status.
int finish(const Exit& exit);

} // namespace CommandLine
} // namespace tovrin
