/*
 * Turns the command line into either an exit status with its texts, or nothing, which lets the
 * program start. answer() judges a whole argument list with a fresh Parser, and finish() writes
 * the result out. answerBeforeDesktop() applies the same judgement under a short-lived core
 * application but passes on successes alone, so errors wait for a later answer() call.
 */
#include "shell/CommandLine.hpp"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace tovrin::CommandLine {
namespace {

struct Parser {
    QCommandLineParser parser;
    // Not addHelpOption(): its --help-all could only be answered by
    // QCommandLineParser::process(), which ends the program itself.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays these options.")};
    // This initializer already uses parser, so parser must stay declared above it.
    QCommandLineOption version = parser.addVersionOption();

    Parser() {
        parser.addOption(help);
        parser.setApplicationDescription(QStringLiteral(
            "Two-factor codes, credentials and verification e-mails from an encrypted local "
            "vault, in the tray."));
    }
};

QString versionLine() {
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion() + QLatin1Char('\n');
}

} // namespace

std::optional<Exit> answer(const QStringList& arguments) {
    Parser options;
    const bool parsed = options.parser.parse(arguments);
    const QString program = arguments.value(0, QStringLiteral("tovrin-app"));
    // The hint names only what follows the last slash: /usr/bin/tovrin-app becomes tovrin-app.
    const QString hint =
        QStringLiteral("Try '%1 --help' for the options.\n").arg(program.section('/', -1));
    if (!parsed) {
        return Exit{1, {}, options.parser.errorText() + QLatin1Char('\n') + hint};
    }
    // Tested before the version and stray arguments, so "-h -v extra" prints the help with status
    // 0.
    if (options.parser.isSet(options.help)) {
        return Exit{0, options.parser.helpText(), {}};
    }
    if (options.parser.isSet(options.version)) {
        return Exit{0, versionLine(), {}};
    }
    const QStringList extra = options.parser.positionalArguments();
    if (!extra.isEmpty()) {
        return Exit{1, {}, QStringLiteral("Unexpected argument '%1'.\n").arg(extra.front()) + hint};
    }
    return std::nullopt;
}

std::optional<Exit> answerBeforeDesktop(int argc, char** argv) {
    if (argc <= 1) {
        return std::nullopt;
    }
    // Must be gone before the caller makes its QApplication, since Qt allows one application
    // object at a time; leaving this scope destroys it.
    QCoreApplication core(argc, argv);
    auto exit = answer(QCoreApplication::arguments());
    // An error may be an option of the toolkit's, which only the desktop
    // application knows and removes.
    if (exit && exit->status != 0) {
        return std::nullopt;
    }
    return exit;
}

int finish(const Exit& exit) {
    std::fputs(exit.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(exit.standardError.toLocal8Bit().constData(), stderr);
    return exit.status;
}

} // namespace tovrin::CommandLine
