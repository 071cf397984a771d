#pragma once

#include <QObject>
#include <QString>
#include <future>

namespace tovrin {

// One Tovrin per user: the first process takes a well-known name on the
// session bus; a later start asks that process to show its panel and ends,
// which also gives a way into the panel on desktops without a tray.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.tovrin.Tovrin")

public:
    enum class Claim {
        // This process holds the name and answers requests.
        owned,
        // Another process holds it.
        taken,
        // No session bus: this process runs alone, unguarded.
        noBus,
    };

    static inline const QString serviceName = QStringLiteral("io.tovrin.Tovrin");
    static inline const QString objectPath = QStringLiteral("/io/tovrin/Tovrin");

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Starts the claim on a thread of its own: connecting to the bus and
    // asking for the name are round trips to the bus daemon that the caller
    // can spend building its tray icon.
    void beginClaim();
    // The claim's outcome, waiting for it (and starting it if not begun).
    Claim claim();
    // Asks the holder of the name to show its panel; false when none answers.
    static bool showRunningPanel();

public slots:
    Q_SCRIPTABLE void ShowPanel();

signals:
    void showPanelRequested();

private:
    Claim claimOnBus();

    std::shared_future<Claim> claim_;
};

} // namespace tovrin
