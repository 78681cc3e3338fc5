#include "features/settings/save_file_dialog_node.h"

#include "support/async.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace dravik {
namespace {

// A desktop's file chooser portal, as far as SaveFile goes: it records what it was asked and
// answers on the request object the way xdg-desktop-portal does, after the call returned.
class FakeChooser : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    QString title;
    QVariantMap options;
    uint response = 0;
    QString chosen;

public slots:
    QDBusObjectPath SaveFile(
        const QString& parent, const QString& title_, const QVariantMap& options_)
    {
        title = title_;
        options = options_;
        QString sender = message().service();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender
            + QLatin1Char('/') + options_.value(QStringLiteral("handle_token")).toString();
        QDBusConnection bus = connection();
        const uint answer = response;
        const QString file = chosen;
        QMetaObject::invokeMethod(
            this,
            [bus, path, answer, file]() mutable {
                QDBusMessage signal = QDBusMessage::createSignal(path,
                    QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
                QVariantMap results;
                if (answer == 0)
                    results.insert(
                        QStringLiteral("uris"), QStringList{QUrl::fromLocalFile(file).toString()});
                signal << answer << results;
                bus.send(signal);
            },
            Qt::QueuedConnection);
        return QDBusObjectPath(path);
    }
};

// A session bus of its own (dbus-daemon) for the whole suite, made the session bus of this
// process before anything asks for it, with the fake portal on a second connection.
class PortalDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString daemonPath = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        ASSERT_FALSE(daemonPath.isEmpty()) << "dbus-daemon is not installed (scripts/deps)";
        daemon = new QProcess;
        daemon->start(daemonPath, {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(daemon->waitForStarted());
        ASSERT_TRUE(test::waitUntil([] { return daemon->canReadLine(); }));
        address = QString::fromUtf8(daemon->readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    static void TearDownTestSuite()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        if (daemon) {
            daemon->kill();
            daemon->waitForFinished();
        }
        delete daemon;
        daemon = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        portalBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("fake-portal")));
        ASSERT_TRUE(portalBus->isConnected());
        ASSERT_TRUE(portalBus->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
            &chooser, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    void TearDown() override
    {
        portalBus->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        portalBus->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }

    static inline QProcess* daemon = nullptr;
    static inline QString address;
    std::unique_ptr<QDBusConnection> portalBus;
    FakeChooser chooser;
};

// Where a portal answers, it is the dialog: asked with the suggested name, the documents
// folder, "Save" and the export's title; its choice is the answer, its cancel is nothing.
TEST_F(PortalDialogTest, ThePortalIsAskedAndItsChoiceIsTheAnswer)
{
    EXPECT_TRUE(PortalSaveFileDialog::answers());
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    PortalSaveFileDialog dialog(documents.path());
    chooser.chosen = documents.filePath(QStringLiteral("export.csv"));
    EXPECT_EQ(
        test::await(dialog.askSavePath(QStringLiteral("dravik-finance-2026-03-18.csv"), nullptr)),
        std::optional<QString>(chooser.chosen));
    EXPECT_EQ(chooser.title, QStringLiteral("Export to CSV"));
    EXPECT_EQ(chooser.options.value("current_name").toString(), "dravik-finance-2026-03-18.csv");
    // A path is a byte string ending in NUL to the portal.
    EXPECT_EQ(chooser.options.value("current_folder").toByteArray(),
        QFile::encodeName(documents.path()) + QByteArray(1, '\0'));
    EXPECT_EQ(chooser.options.value("accept_label").toString(), "Save");

    chooser.response = 1; // cancelled
    EXPECT_EQ(test::await(dialog.askSavePath(QStringLiteral("x.csv"), nullptr)), std::nullopt);
}

} // namespace
} // namespace dravik

#include "portal_dialog_test.moc"
