#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dravik;
using namespace dravik::test;

namespace {

// Whichever backend answers (the system keychain, or memory when there is none), a secret
// written can be read back and removed.
TEST(KeychainCredentialStoreTest, RoundTripsASecretWhateverTheBackend)
{
    KeychainCredentialStore store(QStringLiteral("Dravik Finance Tests"));
    await(store.write("test.secret", "s3cret"));
    EXPECT_EQ(await(store.read("test.secret")), "s3cret");
    await(store.remove("test.secret"));
    EXPECT_EQ(await(store.read("test.secret")), std::nullopt);
    await(store.remove("test.secret")); // removing an absent entry is fine
}

// A session bus of its own, made by the system's dbus-daemon, on which the only service that
// can be started is KWallet's, and its daemon exits at once: a desktop where a keychain is
// installed but does not run, and no Secret Service is there.
class BusWithOnlyAKWalletServiceFile {
public:
    BusWithOnlyAKWalletServiceFile()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            throw std::runtime_error("dbus-daemon is not installed (scripts/deps)");
        QDir(dir_.path()).mkdir(QStringLiteral("services"));
        write(QStringLiteral("services/org.kde.kwalletd5.service"),
            "[D-BUS Service]\nName=org.kde.kwalletd5\nExec=/bin/false\n");
        write(QStringLiteral("bus.conf"),
            QStringLiteral("<busconfig><type>session</type>"
                           "<listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                           "<servicedir>%1/services</servicedir>"
                           "<policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                           "</busconfig>")
                .arg(dir_.path())
                .toUtf8());
        daemon_.start(daemon,
            {QStringLiteral("--config-file=") + dir_.filePath(QStringLiteral("bus.conf")),
                QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10000))
            throw std::runtime_error("dbus-daemon did not start");
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~BusWithOnlyAKWalletServiceFile()
    {
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    QString address() const { return address_; }

private:
    void write(const QString& name, const QByteArray& text)
    {
        QFile f(dir_.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            throw std::runtime_error("cannot write the bus configuration");
    }

    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

// The real QtKeychain on that bus. It fails with an error of its own ("Unknown error", or
// with libsecret "The name org.freedesktop.secrets was not provided by any .service
// files"); that is a keychain that cannot be reached, so the sign-in is kept in memory for
// the run instead of failing after the server has spent the code.
TEST(KeychainCredentialStoreTest, AKeychainInstalledButNotRunningHandsOverToMemory)
{
    BusWithOnlyAKWalletServiceFile bus;
    // Before the first use of the session bus in this process (CTest runs each test alone).
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    for (const char* desktop :
        {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(desktop);
    const QDBusConnection session = QDBusConnection::sessionBus();
    ASSERT_TRUE(session.isConnected()) << "the test's own bus";
    ASSERT_TRUE(session.interface()->activatableServiceNames().value().contains(
        QStringLiteral("org.kde.kwalletd5")));

    KeychainCredentialStore store(QStringLiteral("Dravik Finance Tests"));
    await(store.write("sync.token", "tok"), std::chrono::seconds(30));
    EXPECT_TRUE(store.usingMemory());
    EXPECT_EQ(await(store.read("sync.token")), "tok");
    await(store.remove("sync.token"));
    EXPECT_EQ(await(store.read("sync.token")), std::nullopt);
}

TEST(SettingsPreferencesTest, StoresAndRemovesAText)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName("DravikFinanceTests");
    QCoreApplication::setApplicationName("providers-test");
    SettingsPreferences prefs;
    await(prefs.setString("app.locale", "ru"));
    EXPECT_EQ(await(prefs.getString("app.locale")), "ru");
    await(prefs.remove("app.locale"));
    EXPECT_EQ(await(prefs.getString("app.locale")), std::nullopt);
}

} // namespace
