// The backups card, the restore page and the recently deleted page in the whole window,
// over a real store and a real data folder, used as a person would: buttons pressed by their
// spoken names, the lists by keyboard.

#include "settings_scene.h"

#include "support/async.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

// Fixture for tests that drive the whole window through its accessible tree, which is activated
// once before the first scene is built. The helpers are static and take the scene or item they
// work on, so each test owns its scene and its data folder, and nothing carries over between
// tests.
class BackupPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AccessibleTree::activate(); }

    static ExpensesCompanion expense(const QString& id, const QString& title)
    {
        ExpensesCompanion c;
        c.id = id;
        c.title = title;
        c.amountMinor = std::int64_t(35000);
        c.currency = QStringLiteral("RUB");
        c.spentOn = QDate::currentDate().toString(Qt::ISODate);
        c.updatedAtMs = std::int64_t(0);
        return c;
    }
    // A null item gives an empty text, so a wait can poll an element that is not on the page yet:
    // the condition is simply false until it appears.
    static QString textOf(QQuickItem* item)
    {
        return item ? item->property("text").toString() : QString();
    }
    // Matches a part of the spoken name, for labels whose full text holds a date, a count or other
    // words the test does not fix.
    static bool anyNameContains(const ShellScene& s, const QString& part)
    {
        for (QAccessibleInterface* i : s.tree().all())
            if (i->text(QAccessible::Name).contains(part))
                return true;
        return false;
    }
    // False both for a row that is missing and for one marked as deleted.
    static bool liveInStore(SettingsScene& s, const QString& id)
    {
        const QList<Expense> rows = await(s.db().expensesByIdsOnce({id}));
        return rows.size() == 1 && !rows.first().deleted;
    }
};

// The order of steps carries the proof. The snapshot taken at start has no coffee in it, the one
// made by the button has, and the expense is deleted after that. Only restoring the newest
// snapshot can bring it back.
TEST_F(BackupPagesTest, SnapshotAtStartThenBackUpNowAndRestoreReloadsTheWindowsData)
{
    QTemporaryDir data;
    SettingsScene s({1280, 860}, false, {}, data.path());
    ASSERT_TRUE(s.openSettings());
    // The snapshot taken at start is on the card.
    ASSERT_TRUE(waitUntil([&] {
        return textOf(s.shown("backupStatus")).startsWith("Last backup: ");
    })) << textOf(s.shown("backupStatus")).toStdString();

    // Written only after the card has shown the first snapshot, so that snapshot cannot contain
    // this row.
    await(s.db().upsertExpense(expense(QStringLiteral("coffee"), QStringLiteral("Coffee beans"))));
    ASSERT_TRUE(s.press("Back up now", QAccessible::Button));
    // The progress element leaving the page is the sign that the copy has ended; the folder and
    // the error are looked at only after that.
    ASSERT_TRUE(waitUntil([&] { return !s.shown("backupProgress"); }));
    const QStringList files = QDir(data.filePath("backups")).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(s.shown("backupError"), nullptr);

    await(s.db().softDeleteExpense(QStringLiteral("coffee")));
    // Kept for comparing addresses only. The restore replaces the store, so this pointer must not
    // be dereferenced afterwards, and each later step asks the scene for its store again.
    const AppDatabase* before = &s.db();

    ASSERT_TRUE(s.press("Restore…", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("restorePage"));
    ASSERT_TRUE(s.waitShown("snapshot-0"));
    // Keys are sent only once the page transition is over, so that Enter reaches the list on the
    // new page.
    ASSERT_TRUE(waitUntil([&] { return s.pagesIdle(); }));
    // Enter on the newest (the list has the focus) asks first.
    s.key(Qt::Key_Return);
    ASSERT_TRUE(s.waitShown("confirmContent"));
    EXPECT_EQ(s.shown("confirmSyncNote"), nullptr) << "not signed in: nothing comes back";
    EXPECT_TRUE(
        textOf(s.shown("confirmText")).startsWith("The data on this device will be replaced"));
    ASSERT_TRUE(s.press("Restore", QAccessible::Button));

    ASSERT_TRUE(waitUntil([&] { return anyNameContains(s, "Backup restored"); }));
    EXPECT_NE(&s.db(), before) << "the store was not opened anew";
    EXPECT_TRUE(liveInStore(s, QStringLiteral("coffee")));
    // A copy of the store as it was before is listed too.
    EXPECT_TRUE(waitUntil([&] { return anyNameContains(s, "copy taken before a restore"); }));

    // Back at the feed, the restored expense is on show.
    s.key(Qt::Key_Escape);
    // The depth counts the feed, settings and the restore page as 3, 2 and 1 from the top down.
    // Each Escape closes one page, and the transition has to finish before the next key is sent.
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 2 && s.pagesIdle(); }));
    s.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return s.pageDepth() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return anyNameContains(s, "Coffee beans"); }));
}

TEST_F(BackupPagesTest, SignedInTheConfirmationSaysWhatSyncBringsBack)
{
    QTemporaryDir data;
    // The second argument signs the scene in; the test above passes false there and expects no
    // sync note.
    SettingsScene s({600, 900}, true, {}, data.path());
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(
        waitUntil([&] { return textOf(s.shown("backupStatus")).startsWith("Last backup: "); }));
    ASSERT_TRUE(s.press("Restore…", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("snapshot-0"));
    ASSERT_TRUE(waitUntil([&] { return s.pagesIdle(); }));
    // The row's label is different on every run, so it is read from the row and then used as the
    // spoken name to press. This also requires the two to agree.
    ASSERT_TRUE(s.press(textOf(s.shown("snapshot-0")), QAccessible::Button));
    ASSERT_TRUE(s.waitShown("confirmContent"));
    ASSERT_TRUE(s.waitShown("confirmSyncNote"));
    EXPECT_EQ(textOf(s.shown("confirmSyncNote")),
        "You are signed in: changes synced after this backup will come back from the server.");
    // Cancel has the focus: Enter keeps the store as it is.
    s.key(Qt::Key_Return);
    // With false the wait is for the dialog to disappear.
    EXPECT_TRUE(s.waitShown("confirmContent", false));
}

TEST_F(BackupPagesTest, AFailedSnapshotShowsItsReasonOnTheCard)
{
    QTemporaryDir data;
    // The data folder is a file: no "backups" folder can be made in it.
    const QString notAFolder = data.filePath("file");
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A folder cannot be created beneath a regular file whatever the user's rights are, so the
    // failure also happens when the tests run as root.
    SettingsScene s({1280, 860}, false, {}, notAFolder);
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.waitShown("backupError"));
    // The path is built with QDir in the same form as the message shows it, since the temporary
    // folder has a new name on every run.
    EXPECT_EQ(textOf(s.shown("backupError")),
        "Backup failed: the folder " + QDir(notAFolder).filePath("backups") + " cannot be created")
        << textOf(s.shown("backupError")).toStdString();
    EXPECT_EQ(textOf(s.shown("backupStatus")), "No backup yet");
    // A failed backup must not get in the way of ordinary work: the store still accepts a write
    // and returns it.
    await(s.db().upsertExpense(expense(QStringLiteral("still"), QStringLiteral("Still writes"))));
    EXPECT_TRUE(liveInStore(s, QStringLiteral("still")));
}

TEST_F(BackupPagesTest, RecentlyDeletedListsAndRestoresByKeyboard)
{
    SettingsScene s({600, 900});
    // Deleted in the order Taxi home, Lunch, Cinema. The page lists the newest deletion first, so
    // Cinema is deleted-0, Lunch deleted-1 and Taxi home deleted-2, and the key presses below rely
    // on that.
    for (const auto& [id, title] :
        {std::pair{"a", "Taxi home"}, std::pair{"b", "Lunch"}, std::pair{"c", "Cinema"}}) {
        await(s.db().upsertExpense(expense(QString::fromLatin1(id), QString::fromLatin1(title))));
        await(s.db().softDeleteExpense(QString::fromLatin1(id)));
        // Distinct deletion stamps: the next one comes a millisecond later at least.
        const qint64 stamped = QDateTime::currentMSecsSinceEpoch();
        waitUntil([&] { return QDateTime::currentMSecsSinceEpoch() > stamped; });
    }
    ASSERT_TRUE(s.openSettings());
    ASSERT_TRUE(s.press("Recently deleted", QAccessible::Button));
    ASSERT_TRUE(s.waitShown("recentlyDeletedPage"));
    // The third row being shown means that all three deletions have reached the list.
    ASSERT_TRUE(s.waitShown("deleted-2"));
    ASSERT_TRUE(waitUntil([&] { return s.pagesIdle(); }));
    // Newest first.
    EXPECT_TRUE(anyNameContains(s, "Select Expense, Cinema"));
    // Focus is checked before any key is sent, because the keys go to whatever holds it. The same
    // pointer is used again at the end to see the focus return.
    QQuickItem* list = s.shown("deletedList");
    ASSERT_TRUE(list && list->hasActiveFocus());

    s.key(Qt::Key_Space); // Cinema
    s.key(Qt::Key_Down);
    s.key(Qt::Key_Space); // Lunch
    // The count in the label confirms that both Space presses selected a row and that Down moved
    // between them without clearing the first.
    ASSERT_TRUE(waitUntil([&] {
        return s.tree().one("Restore selected (2)", QAccessible::Button);
    })) << s.tree().dump().toStdString();
    s.key(Qt::Key_Tab);
    QQuickItem* restoreSelected = s.shown("restoreSelectedButton");
    ASSERT_TRUE(restoreSelected && restoreSelected->hasActiveFocus());
    s.key(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return anyNameContains(s, "Restored: 2"); }));
    EXPECT_TRUE(liveInStore(s, QStringLiteral("c")));
    EXPECT_TRUE(liveInStore(s, QStringLiteral("b")));
    EXPECT_FALSE(liveInStore(s, QStringLiteral("a")));
    // Bringing a row back is itself a change that the server has to learn about, so it must be
    // marked as pending again.
    const Expense lunch = await(s.db().expensesByIdsOnce({QStringLiteral("b")})).first();
    EXPECT_TRUE(lunch.pending);
    // Rows are renumbered after the restore: one left means that deleted-0 exists and deleted-1
    // does not.
    ASSERT_TRUE(waitUntil([&] { return s.shown("deleted-0") && !s.shown("deleted-1"); }));

    // The list has the focus again: Enter restores the last one.
    ASSERT_TRUE(waitUntil([&] { return list->hasActiveFocus(); }));
    s.key(Qt::Key_Return);
    ASSERT_TRUE(s.waitShown("nothingDeleted"));
    EXPECT_TRUE(liveInStore(s, QStringLiteral("a")));
    // Only faults about unnamed elements fail the test; other kinds in the list are let through.
    const QStringList faults = s.tree().faults();
    for (const QString& f : faults)
        EXPECT_FALSE(f.contains("unnamed")) << f.toStdString();
}

} // namespace
} // namespace dravik::test
