#pragma once

#include <QObject>

namespace tovrin {

// Hears logind announce that the machine shuts down or reboots
// (PrepareForShutdown on the system bus). Without a system bus or logind it
// stays silent.
class PowerOffNotifier : public QObject {
    Q_OBJECT

public:
    explicit PowerOffNotifier(QObject* parent = nullptr);

signals:
    void poweringOff();

private slots:
    void prepareForShutdown(bool starting);
};

} // namespace tovrin
