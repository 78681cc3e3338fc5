#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
