/*
 * Shows a file in the desktop's file manager, first by a D-Bus request that selects it, then by
 * opening a folder through Qt. Any failure of the first way, from a missing bus to an error reply,
 * leads to the second.
 */
#include "platform/FileReveal.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tovrin::FileReveal {

namespace {

constexpr auto fileManagerService = "org.freedesktop.FileManager1";

bool showItemsOverDBus(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    // Asking the bus first avoids starting a blocking call to a name that
    // nobody can activate.
    QDBusConnectionInterface* names = bus.interface();
    if (!names) {
        return false;
    }
    // Either a running service or one the bus can start will do; a failed query counts as a no.
    const auto registered = names->isServiceRegistered(QString::fromLatin1(fileManagerService));
    const auto activatable = names->activatableServiceNames();
    if (!(registered.isValid() && registered.value()) &&
        !(activatable.isValid() &&
          activatable.value().contains(QString::fromLatin1(fileManagerService)))) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(fileManagerService), QStringLiteral("/org/freedesktop/FileManager1"),
        QString::fromLatin1(fileManagerService), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs, so the path is percent-encoded (a space becomes %20). The
    // empty string is the startup id.
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // Blocks the calling thread for up to five seconds; a timeout yields an error message, so the
    // folder is opened instead.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool revealInFileManager(const QString& path) {
    if (showItemsOverDBus(path)) {
        return true;
    }
    const QFileInfo info(path);
    // A directory is opened itself, anything else through its parent: "/tmp/a.txt" opens "/tmp".
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace tovrin::FileReveal
