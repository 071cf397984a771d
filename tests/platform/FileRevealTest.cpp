// Showing a file in the file manager through a FileManager1 service of the
// test's own on a private session bus (the test runs in dbus-run-session).
// The service lives on its own thread: the reveal waits for its answer.

#include "platform/FileReveal.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown() const {
        QMutexLocker lock(&mutex_);
        return shown_;
    }

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        QMutexLocker lock(&mutex_);
        shown_ += uris;
    }

private:
    mutable QMutex mutex_;
    QStringList shown_;
};

class FileRevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        thread_.start();
        manager_.moveToThread(&thread_);
    }
    void TearDown() override {
        if (registered_) {
            connection_.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
            connection_.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        }
        thread_.quit();
        thread_.wait();
    }

    void serve() {
        ASSERT_TRUE(connection_.isConnected());
        ASSERT_TRUE(connection_.registerObject(QStringLiteral("/org/freedesktop/FileManager1"),
                                               &manager_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(connection_.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        registered_ = true;
    }

    QThread thread_;
    FakeFileManager manager_;
    QDBusConnection connection_ =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-fm"));
    bool registered_ = false;
};

TEST_F(FileRevealTest, TheFileManagerIsAskedToShowThePathAsOneUri) {
    serve();
    // Characters a shell would act on reach the file manager as data.
    const QString path = QStringLiteral("/tmp/Tovrin data; $(touch x) 'q'/vault.enc");
    ASSERT_TRUE(FileReveal::revealInFileManager(path));
    const QStringList shown = manager_.shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(QUrl(shown.front()).toLocalFile(), path);
    EXPECT_TRUE(shown.front().startsWith(QStringLiteral("file:///tmp/Tovrin%20data")))
        << shown.front().toStdString();
}

} // namespace
} // namespace tovrin

#include "FileRevealTest.moc"
