#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusVariant;

namespace tovrin {

// Whether the user asked the desktop to keep animations off (GNOME's
// "enable-animations" switch, which other GTK-based desktops share), read
// through the desktop's settings portal and followed as it changes. False
// until the portal answers, and where the desktop has no portal or no such
// setting.
class ReducedMotion : public QObject {
    Q_OBJECT

public:
    explicit ReducedMotion(QObject* parent = nullptr);
    ReducedMotion(QDBusConnection bus, QObject* parent);

    bool preferred() const { return preferred_; }

signals:
    void preferredChanged(bool preferred);

private slots:
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& method);
    void apply(const QVariant& enableAnimations);

    QDBusConnection bus_;
    bool preferred_ = false;
};

} // namespace tovrin
