/*
 * Tests the settings page as a user meets it, in a whole window over fake services and a seeded
 * store. A test opens the page, acts through accessible buttons or typed keys, then waits for the
 * effect where it lands: the page stack, the database, the preferences, the update framework or a
 * file on disk. Saving and page changes finish some time after the key press, so most checks poll.
 * Two tests open the real save dialog instead of the scene's fake.
 */
#include "settings_scene.h"

#include "core/providers/locale_controller.h"
#include "core/sync/sync_engine.h"
#include "features/settings/save_file_dialog_node.h"
#include "support/async.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

class SettingsPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AccessibleTree::activate(); }
};

TEST_F(SettingsPageTest, EscapeClosesThePageAndTheShellsShortcutsStillWork)
{
    SettingsScene s;
    // Ctrl with a digit picks a section, and sections count from 0: Ctrl+2 gives index 1.
    s.key(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return s.sectionIndex() == 1; }));
    ASSERT_TRUE(s.openSettings());
    // The shell is the bottom page of the stack, so depth 1 means the shell alone and 2 means
    // Settings above it.
    EXPECT_EQ(s.pageDepth(), 2);
    s.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 1; }));
    ASSERT_TRUE(s.waitShown("appShell"));
    // Opening and closing Settings must leave the section chosen before it.
    EXPECT_EQ(s.sectionIndex(), 1);
    s.key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return s.sectionIndex() == 2; }));

    // Escape from inside a text field closes it too; the back control as well.
    ASSERT_TRUE(s.openSettings());
    s.focus(s.shown("budgetField-RUB"));
    s.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 1; }));
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.press("Back", QAccessible::Button));
    // Waits for the stack to come to rest as well as for its depth, so that the shortcut that
    // follows meets a shell that is ready for it.
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 1 && s.pagesIdle(); }));
    s.key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return s.sectionIndex() == 0; }));
}

TEST_F(SettingsPageTest, TheUpdateBannerShowsInEverySectionWhileAnUpdateIsKnown)
{
    SettingsScene s;
    EXPECT_EQ(s.shown("updateBanner"), nullptr);
    // The report goes straight to the registered listeners; no check has to run first.
    s.updates().report(true);
    for (int section = 0; section < 4; ++section) {
        // The digit keys have consecutive codes, so sections 0 to 3 are reached with Ctrl+1 to
        // Ctrl+4.
        s.key(Qt::Key(Qt::Key_1 + section), Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return s.sectionIndex() == section; }));
        QQuickItem* banner = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (banner = s.shown("updateBanner")) != nullptr; }))
            << section;
        QQuickItem* content = s.shown("shellContent");
        ASSERT_NE(content, nullptr);
        // At the top of the content, full width, above the section.
        EXPECT_EQ(banner->mapToItem(content, QPointF(0, 0)), QPointF(0, 0)) << section;
        EXPECT_EQ(banner->width(), content->width()) << section;
        EXPECT_GT(banner->height(), 0) << section;
    }
    ASSERT_TRUE(s.press("Update", QAccessible::Button));
    // The button only asks the framework for an interactive check, which the fake counts.
    EXPECT_TRUE(waitUntil([&] { return s.updates().interactiveChecks == 1; }));

    s.updates().report(false);
    EXPECT_TRUE(s.waitShown("updateBanner", false));
    // The banner must leave the accessible tree too, not just the screen.
    EXPECT_EQ(s.tree().named("Update available").size(), 0);
}

TEST_F(SettingsPageTest, TheUpdateCardFollowsTheFramework)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    EXPECT_EQ(s.tree().named("You're on the latest version").size(), 1);
    ASSERT_TRUE(s.press("Check for updates", QAccessible::Button));
    EXPECT_TRUE(waitUntil([&] { return s.updates().interactiveChecks == 1; }));
    s.updates().report(true);
    // Exactly one match: the card. The banner under the page has the same text but must not be
    // read.
    ASSERT_TRUE(waitUntil([&] { return s.tree().named("Update available").size() == 1; }));
    // The card's own button (the banner lies under the page).
    ASSERT_TRUE(s.press("Update", QAccessible::Button));
    // The first check came from the card's other button, so this press brings the count to 2.
    EXPECT_TRUE(waitUntil([&] { return s.updates().interactiveChecks == 2; }));
}

TEST_F(SettingsPageTest, ABudgetTypedIsSavedWhenThePageClosesAndTheFeedFollows)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    s.focus(s.shown("budgetField-RUB"));
    // Letters are dropped as they are typed.
    s.type("1 5x00,5");
    // Only the x is dropped; the space and the comma are allowed in an amount.
    EXPECT_EQ(s.shown("budgetField-RUB")->property("text").toString(), "1 500,5");
    s.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 1; }));
    // The amount is kept as text in minor units: 1 500,5 is 1500.50, stored as 150050. Closing the
    // page is what saves it, as no Enter was pressed.
    ASSERT_TRUE(waitUntil(
        [&] { return await(s.db().getValue("budget.RUB")) == std::optional<QString>("150050"); }));
    EXPECT_TRUE(s.waitShown("budgetText"));

    // Filled from the store next time; cleared and left by the back control.
    ASSERT_TRUE(s.openSettings());
    QQuickItem* field = s.shown("budgetField-RUB");
    // The stored 150050 comes back in plain form, with a dot, two decimals and no grouping. The
    // wait is needed because the field is filled after the page opens.
    ASSERT_TRUE(waitUntil([&] { return field->property("text").toString() == "1500.50"; }));
    s.focus(field);
    s.key(Qt::Key_A, Qt::ControlModifier);
    s.key(Qt::Key_Backspace);
    ASSERT_TRUE(s.press("Back", QAccessible::Button));
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 1; }));
    ASSERT_TRUE(waitUntil(
        [&] { return await(s.db().getValue("budget.RUB")) == std::optional<QString>(""); }));
    EXPECT_TRUE(s.waitShown("budgetText", false));
}

TEST_F(SettingsPageTest, EnterAndLeavingTheFieldSaveToo)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    s.focus(s.shown("budgetField-USD"));
    s.type("250");
    s.key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return await(s.db().getValue("budget.USD")) == std::optional<QString>("25000"); }));
    // Enter leaves the cursor in the field, so the 0 is added to 250 and makes 2500, stored as
    // 250000. This time moving the focus to another field saves it.
    s.type("0");
    s.focus(s.shown("budgetField-RUB"));
    ASSERT_TRUE(waitUntil(
        [&] { return await(s.db().getValue("budget.USD")) == std::optional<QString>("250000"); }));
}

TEST_F(SettingsPageTest, ExportAsksWhereAndShowsTheBarOnlyWhenWritten)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.press("Export to CSV", QAccessible::Button));
    // The fake has no answer yet, which stands for a cancelled dialog; it only notes the suggested
    // name.
    ASSERT_TRUE(waitUntil([&] { return s.dialog().asked.size() == 1; }));
    EXPECT_TRUE(s.dialog().asked[0].startsWith("dravik-finance-"));
    EXPECT_TRUE(s.dialog().asked[0].endsWith(".csv"));
    // Lets the cancelled export finish first. Without this the missing bar could just mean that it
    // had not come yet.
    s.settle();
    EXPECT_EQ(s.shown("messageBar"), nullptr);

    QTemporaryDir dir;
    // With a path to answer, the second request goes through to a written file.
    s.dialog().answer = dir.filePath("out.csv");
    ASSERT_TRUE(s.press("Export to CSV", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("messageBar"));
    EXPECT_EQ(s.shown("messageText")->property("text").toString(), "Export to CSV ✓");
    QFile file(*s.dialog().answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark, then the header. The literal is split after
    // the mark because a hex escape takes every hex digit that follows, and the d and a of "date"
    // are such digits.
    EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBF"
                                          "date,amount,currency,title,note,tag,recurrence\n"));
    // It goes by itself.
    EXPECT_TRUE(s.waitShown("messageBar", false));
}

// The dialog the app really opens (not the tests' stand-in): it shows over the window with
// the suggested name, and cancelling it answers nothing. It fails where the dialog cannot
// show, as when a QML module it needs is not installed.
TEST_F(SettingsPageTest, TheRealSaveDialogShowsAndCancellingAnswersNothing)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    QQuickItem* from = s.shown("settingsScreen");
    ASSERT_NE(from, nullptr);
    QuickSaveFileDialog real;
    QCoro::Task<std::optional<QString>> asked = real.askSavePath("dravik-finance-x.csv", from);
    QObject* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QObject* child : from->children())
            if (QByteArray(child->metaObject()->className()).contains("FileDialog"))
                dialog = child;
        return dialog && dialog->property("visible").toBool();
    })) << "the save dialog did not show";
    // Only the end of the path is compared, since this dialog was given no folder and the start
    // depends on the machine.
    EXPECT_TRUE(
        dialog->property("selectedFile").toUrl().toLocalFile().endsWith("/dravik-finance-x.csv"));
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_EQ(await(std::move(asked)), std::nullopt);
}

// Qt's dialog, where no portal answers: in save mode with "Save" on its button, starting in
// the documents folder, and asking before it replaces a file; "Cancel" there brings the
// dialog back, "Replace" takes the file.
TEST_F(SettingsPageTest, TheQtSaveDialogSavesFromDocumentsAndAsksBeforeReplacing)
{
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    const QString existing = QDir(documents.path()).filePath("dravik-finance-x.csv");
    {
        // The inner block closes the file, so it is on disk before the dialog has to find it.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    QQuickItem* from = s.shown("settingsScreen");
    ASSERT_NE(from, nullptr);
    // The folder is passed in, so the test does not touch the user's own documents.
    QuickSaveFileDialog real(documents.path());
    QCoro::Task<std::optional<QString>> asked = real.askSavePath("dravik-finance-x.csv", from);
    // Finds the dialog that is visible now. The pointer is cleared on each poll so that one found
    // earlier and since hidden is not returned; null means that none showed in time.
    const auto openDialog = [&] {
        QObject* dialog = nullptr;
        waitUntil([&] {
            dialog = nullptr;
            for (QObject* child : from->children())
                if (QByteArray(child->metaObject()->className()).contains("FileDialog")
                    && child->property("visible").toBool())
                    dialog = child;
            return dialog != nullptr;
        });
        return dialog;
    };
    // The order matters: the first turn cancels the question and must find the same dialog again
    // on the second turn, with the same folder and name, where replacing ends the request. `asked`
    // stays unanswered in between.
    for (const bool replace : {false, true}) {
        QObject* dialog = openDialog();
        ASSERT_NE(dialog, nullptr) << "the save dialog did not show";
        EXPECT_EQ(dialog->property("fileMode").toInt(), 2); // FileDialog.SaveFile
        EXPECT_EQ(dialog->property("acceptLabel").toString(), "Save");
        EXPECT_EQ(dialog->property("currentFolder").toUrl().toLocalFile(), documents.path());
        EXPECT_EQ(dialog->property("selectedFile").toUrl().toLocalFile(), existing);
        QMetaObject::invokeMethod(dialog, "accept");
        // Being present is not enough: the question counts only once it reports itself opened.
        ASSERT_TRUE(waitUntil([&] {
            for (QObject* o : s.all())
                if (o->objectName() == QStringLiteral("replaceQuestion")
                    && o->property("opened").toBool())
                    return true;
            return false;
        }));
        EXPECT_EQ(
            s.tree()
                .named(QString::fromUtf8("“dravik-finance-x.csv” already exists. Replace it?"))
                .size(),
            1);
        ASSERT_TRUE(s.press(replace ? "Replace" : "Cancel", QAccessible::Button));
    }
    // The answer is the path of the existing file. The dialog only picks it; the test checks no
    // contents.
    EXPECT_EQ(await(std::move(asked)), std::optional<QString>(existing));
}

TEST_F(SettingsPageTest, LanguageChoiceSwitchesEveryTextAndSystemForgetsIt)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    // Each language is listed under its own name, so this label is the same in the English window.
    ASSERT_TRUE(s.press("Русский", QAccessible::RadioButton));
    ASSERT_TRUE(waitUntil([&] { return s.tree().named("Настройки").size() == 1; }));
    EXPECT_EQ(s.services().preferences->values.value("app.locale"), "ru");
    EXPECT_EQ(s.tree().named("Экспорт в CSV", QAccessible::Button).size(), 1);
    // The window is in Russian by now, so the system choice has to be pressed by its Russian
    // label.
    ASSERT_TRUE(s.press("Как в системе", QAccessible::RadioButton));
    ASSERT_TRUE(
        waitUntil([&] { return !s.services().preferences->values.contains("app.locale"); }));
}

TEST_F(SettingsPageTest, SignOutLeavesTheEntriesAndShowsTheSignedOutForm)
{
    SettingsScene s({1280, 860}, true);
    ExpensesCompanion c;
    c.id = QStringLiteral("e1");
    c.title = QStringLiteral("Coffee");
    c.note = QString();
    // Amounts are in minor units: 25000 is 250.00 roubles.
    c.amountMinor = 25000;
    c.currency = QStringLiteral("RUB");
    c.spentOn = QStringLiteral("2026-03-18");
    c.recurrence = QStringLiteral("none");
    await(s.db().upsertExpense(c));
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.waitShown("signedInForm"));
    EXPECT_TRUE(
        waitUntil([&] { return s.tree().named("Signed in as anna@example.com").size() == 1; }));
    EXPECT_EQ(s.tree().named("Not synced yet").size(), 1);
    ASSERT_TRUE(s.press("Sync now", QAccessible::Button));
    // The recorder adds an entry for each sync, so asking for two means that a single run made
    // before the press does not pass.
    EXPECT_TRUE(waitUntil([&] { return s.calls().count("sync") >= 2; }));

    ASSERT_TRUE(s.press("Sign out", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("signedOutForm"));
    EXPECT_EQ(s.shown("signedInForm"), nullptr);
    EXPECT_EQ(s.shown("syncStatus"), nullptr);
    // Signing out ends the session but keeps what is on the device: the expense added above is
    // still there.
    EXPECT_EQ(await(s.db().allExpensesOnce()).size(), 1);
}

TEST_F(SettingsPageTest, SignInOpensTheSignInScreenWithoutItsSkipButton)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.press("Sign in with email", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("loginScreen"));
    // Three pages deep: the shell, Settings and the sign-in screen.
    EXPECT_EQ(s.pageDepth(), 3);
    EXPECT_EQ(s.shown("continueWithoutSignIn"), nullptr);
    // Escape is sent only once the page has stopped moving in. It must close the top page alone,
    // which takes the depth from 3 to 2.
    ASSERT_TRUE(waitUntil([&] { return s.pagesIdle(); }));
    s.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 2; }));
    ASSERT_TRUE(s.waitShown("signedOutForm"));
    // Then the settings page goes as usual.
    ASSERT_TRUE(waitUntil([&] { return s.pagesIdle(); }));
    s.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 1; }));
}

TEST_F(SettingsPageTest, AdvancedFillsTheServerFieldOnceAndSavesWhatIsTyped)
{
    SettingsScene s;
    ASSERT_TRUE(s.openSettings());
    EXPECT_EQ(s.shown("serverField"), nullptr);
    ASSERT_TRUE(s.press("Advanced", QAccessible::Button));
    QQuickItem* field = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (field = s.shown("serverField")) != nullptr; }));
    // The address arrives after the field is shown, so the text is awaited before it is compared
    // with the default.
    ASSERT_TRUE(waitUntil([&] { return !field->property("text").toString().isEmpty(); }));
    EXPECT_EQ(field->property("text").toString(), SyncEngine::defaultServerUrl());

    // Typing adds to what is there, so the default is cleared first.
    field->setProperty("text", QString());
    s.focus(field);
    s.type("http://127.0.0.1:8080/");
    // Folding and unfolding again keeps what was typed.
    ASSERT_TRUE(s.press("Advanced", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("serverField", false));
    ASSERT_TRUE(s.press("Advanced", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("serverField"));
    // Gives a second filling time to happen; if unfolding loaded the default again, it would
    // replace the typed text and the next check would see it.
    s.settle();
    EXPECT_EQ(field->property("text").toString(), "http://127.0.0.1:8080/");
    ASSERT_TRUE(s.press("Save", QAccessible::Button));
    // The address is stored without the slash that was typed at its end.
    ASSERT_TRUE(waitUntil([&] {
        return await(s.db().getValue("sync.server_override"))
            == std::optional<QString>("http://127.0.0.1:8080");
    }));
}

TEST_F(SettingsPageTest, EveryControlHasANameAndNothingHiddenIsRead)
{
    // A narrow and a wide window, each with a scene of its own, so both layouts are checked from a
    // fresh start.
    for (QSize size : {QSize(600, 900), QSize(1280, 860)}) {
        SettingsScene s(size, true);
        // Signed in, with an update known and the advanced part unfolded, the page shows the
        // controls named in the lists below.
        s.updates().report(true);
        ASSERT_TRUE(s.openSettings());
        ASSERT_TRUE(s.press("Advanced", QAccessible::Button));
        ASSERT_TRUE(s.waitShown("serverField"));
        EXPECT_EQ(s.tree().faults(), QStringList()) << s.tree().dump().toStdString();
        // A count of exactly one catches both a control without its name and a second one read
        // from under the page, such as the banner's Update button.
        for (const char* name :
            {"Back", "Sync now", "Sign out", "Update", "Export to CSV", "Save", "Advanced"})
            EXPECT_EQ(s.tree().named(name, QAccessible::Button).size(), 1) << name;
        for (const char* name : {"System", "Русский", "English"})
            EXPECT_EQ(s.tree().named(name, QAccessible::RadioButton).size(), 1) << name;
        for (const char* name : {"Monthly budget, ₽", "Monthly budget, $", "Server URL"})
            EXPECT_EQ(s.tree().named(name, QAccessible::EditableText).size(), 1) << name;
    }
}

} // namespace
} // namespace dravik::test
