/*
 * Tests the quoting of cliCommand in two ways. One test hands each generated command to a real
 * bash, once as a script and once as interactive input, and expects the reference back unchanged
 * as a single argument. The other fixes the exact text, so that quotes appear only where they are
 * needed. runBash starts the shell with pipes on its input and output and returns what it printed
 * together with its wait status.
 */
#include "core/model/CliCommand.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tovrin {
namespace {

constexpr std::string_view commandPrefix = "tovrin get ";

// A stand-in for the tool: prints its one argument after "get" and fails on
// any other argument list, so a reference split into several words shows.
constexpr const char* standInTool =
    "tovrin() { [ \"$#\" -eq 2 ] && [ \"$1\" = get ] && printf %s \"$2\"; }\n";

struct ShellRun {
    std::string output;
    // Holds the raw status from waitpid, where 0 means a normal exit with code 0. It stays -1 if
    // the shell was never started.
    int status = -1;
};

// Runs bash with `arguments` and `input` on its standard input, with a clean
// environment and no start-up files, and collects what it prints.
ShellRun runBash(std::vector<std::string> arguments, const std::string& input) {
    int toShell[2];
    int fromShell[2];
    // Close-on-exec keeps the original pipe ends out of bash; the copies made by adddup2 do not
    // carry the flag. Otherwise bash would hold the write end of its own input and never see its
    // end.
    if (pipe2(toShell, O_CLOEXEC) != 0 || pipe2(fromShell, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toShell[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromShell[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The fixed options go in before the pointers are collected, since a later insertion could
    // move the strings and leave argv dangling.
    arguments.insert(arguments.begin(), {"bash", "--norc", "--noprofile"});
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    char path[] = "PATH=/usr/bin:/bin";
    char home[] = "HOME=/nonexistent";
    char history[] = "HISTFILE=/dev/null";
    char locale[] = "LC_ALL=C.UTF-8";
    // Replaces the test's own environment. If the $HOME in a name were expanded, the output would
    // show /nonexistent and differ from the reference.
    char* environment[] = {path, home, history, locale, nullptr};

    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, so the failure message below
    // uses the returned value.
    const int spawned = posix_spawn(&pid, "/bin/bash", &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the shell's ends. While it held fromShell[1] open, the read loop below
    // would never reach the end of the output.
    close(toShell[0]);
    close(fromShell[1]);
    ShellRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "posix_spawn: " << std::strerror(spawned);
        close(toShell[1]);
        close(fromShell[0]);
        return run;
    }
    // The scripts are far smaller than a pipe's buffer: writing all before
    // reading cannot block.
    const ssize_t written = write(toShell[1], input.data(), input.size());
    EXPECT_EQ(written, static_cast<ssize_t>(input.size()));
    // Ends the shell's input, which is what makes the interactive bash exit. It must come before
    // the read loop, or both sides would wait for each other.
    close(toShell[1]);
    char buffer[4096];
    ssize_t count;
    while ((count = read(fromShell[0], buffer, sizeof buffer)) > 0) {
        run.output.append(buffer, static_cast<std::size_t>(count));
    }
    close(fromShell[0]);
    // Collects the child so that no zombie is left, and fills in the status.
    waitpid(pid, &run.status, 0);
    return run;
}

const std::string awkwardNames[] = {
    "plain-name_1.0",
    "two words",
    "tab\there",
    "double\"quote",
    "single'quote",
    "it's \"both\"",
    "dollar $HOME and ${PATH}",
    "command $(echo injected) `echo injected`",
    "back\\slash\\",
    "semi;colon && and | pipe > file < in",
    "glob * ? [ab] {a,b}",
    "(parens)",
    "bang!",
    "history !! and !$ and !-1",
    "bang with 'quote'!",
    "new\nline",
    "trailing newline\n",
    "control \x01\x1b[31m",
    "中文 名称 · 🔐",
    "no\u00a0break\u3000space",
    "hash #not-a-comment ~tilde % percent",
    "'",
    "\\\"$`",
};

TEST(CliCommandTest, ABashGetsEveryReferenceBackAsOneArgument) {
    for (const std::string& name : awkwardNames) {
        const std::string reference = "tovrin://login/" + name;
        const std::string command = cliCommand(reference);
        SCOPED_TRACE(command);
        ASSERT_EQ(command.substr(0, commandPrefix.size()), commandPrefix);

        // The function definition comes first, so bash runs it for the word "tovrin" instead of
        // searching PATH. Since it prints with no newline of its own, a name ending in a newline
        // is compared exactly.
        const ShellRun script = runBash({"-c", std::string(standInTool) + command}, "");
        EXPECT_EQ(script.status, 0);
        EXPECT_EQ(script.output, reference);

        // Pasted into an interactive shell, history expansion is on. A
        // terminal pastes in bracketed mode, so line editing takes even
        // control characters literally; --noediting does the same here.
        const ShellRun interactive =
            runBash({"--noediting", "-i"}, std::string(standInTool) + command + "\n");
        // Bash writes its prompts to standard error, which goes to /dev/null, so only the
        // reference is left in the output.
        EXPECT_EQ(interactive.output, reference);
    }
}

TEST(CliCommandTest, QuotesOnlyWhereNeeded) {
    struct Case {
        const char* reference;
        const char* word;
    };
    const Case cases[] = {
        {"tovrin://totp/GitHub", "tovrin://totp/GitHub"},
        {"tovrin://secret/a/b-c_d.e:f@g=h,i+j%k~l#m^n]o}p",
         "tovrin://secret/a/b-c_d.e:f@g=h,i+j%k~l#m^n]o}p"},
        {"tovrin://totp/中文", "tovrin://totp/中文"},
        {"tovrin://totp/My Bank", "\"tovrin://totp/My Bank\""},
        {"tovrin://totp/a\u3000b", "\"tovrin://totp/a\u3000b\""},
        {"tovrin://totp/a$b`c\\d\"e", "\"tovrin://totp/a\\$b\\`c\\\\d\\\"e\""},
        {"tovrin://totp/it's", "\"tovrin://totp/it's\""},
        {"tovrin://totp/a;b", "\"tovrin://totp/a;b\""},
        {"tovrin://totp/a{b", "\"tovrin://totp/a{b\""},
        {"tovrin://totp/hi!", "'tovrin://totp/hi!'"},
        {"tovrin://totp/it's!", "'tovrin://totp/it'\\''s!'"},
        {"tovrin://totp/a\nb", "'tovrin://totp/a\nb'"},
        {"tovrin://totp/a\x7f", "'tovrin://totp/a\x7f'"},
        {"tovrin://totp/a\xff", "'tovrin://totp/a\xff'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(cliCommand(c.reference), std::string(commandPrefix) + c.word);
    }
}

} // namespace
} // namespace tovrin
