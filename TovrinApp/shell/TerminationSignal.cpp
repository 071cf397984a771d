/*
 * Carries SIGTERM from the handler through a pipe to a socket notifier, whose slot empties the
 * pipe and emits the Qt signal.
 */
#include "shell/TerminationSignal.hpp"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tovrin {
namespace {

// At file scope because a signal handler receives no object pointer; -1 means no pipe is open.
int pipeEnds[2] = {-1, -1};
struct sigaction previousAction {};

extern "C" void writeTerminationByte(int) {
    // write() may change errno under the code that the signal interrupted.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds an unread notice; nothing is lost.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
    // The pipe must exist before the handler is installed. Non-blocking ends keep the handler from
    // stalling on a full pipe and let drain() stop at an empty one.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::drain);
    struct sigaction action {};
    action.sa_handler = writeTerminationByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousAction);
}

TerminationSignal::~TerminationSignal() {
    // No notifier means the constructor stopped early and installed nothing. Otherwise the old
    // handler returns first, so that none writes to a closed pipe.
    if (notifier_ == nullptr) {
        return;
    }
    ::sigaction(SIGTERM, &previousAction, nullptr);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignal::drain() {
    char bytes[16];
    bool any = false;
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
        any = true;
    }
    // Several signals waiting in the pipe give one emission.
    if (any) {
        emit received();
    }
}

} // namespace tovrin
