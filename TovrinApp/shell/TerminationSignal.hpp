#pragma once

#include <QObject>

class QSocketNotifier;

namespace tovrin {

// Turns SIGTERM into a Qt signal on the GUI thread. The handler only writes a
// byte to a pipe that the event loop watches; everything else runs from the
// loop, where it is safe. The handler, unlike ignoring the signal, is not
// inherited by programs we start (a browser for a sign-in link). One per
// process.
class TerminationSignal : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    void received();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tovrin
