/*
 * Writes planned rows into a real store and checks what is left there after a full import, a
 * cancel, a second open of the file and an undo. Most tests go through writeImport(), which takes
 * the rows, a map from tag key to tag id, the tags to create and a shared ImportProgress; that
 * object reports how many rows are done and carries the cancel request back. One test runs
 * stageImport(), releaseImport() and finishImport() by hand, in that order, to look at the store
 * between the steps. Times come from the fixture's clock, which moves only when a test advances
 * it.
 */
#include "core/import/import_file.h"
#include "core/import/import_store.h"

#include "../db/store_fixture.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <optional>
#include <ostream>
#include <string>

namespace dravik {
namespace {

using namespace dravik::import;
using test::await;

class ImportStoreTest : public test::StoreTest {
protected:
    // Builds a row as a plan would hand it over, in roubles. A row with a problem starts out
    // excluded, so a test that wants it written has to set included itself.
    static PlannedRow row(const char* day, std::int64_t minor, const char* title,
        const char* tag = "", RowProblem problem = RowProblem::none)
    {
        PlannedRow r;
        r.spentOn = QString::fromUtf8(day);
        r.amountMinor = minor;
        r.currency = QStringLiteral("RUB");
        r.title = QString::fromUtf8(title);
        r.tagName = QString::fromUtf8(tag);
        r.problem = problem;
        r.included = problem == RowProblem::none;
        return r;
    }

    // Runs an import to its end. The default progress is made anew for each call, so a cancel in
    // one import cannot carry over to the next.
    ImportOutcome write(QList<PlannedRow> rows, QList<NewTag> tags = {},
        std::shared_ptr<ImportProgress> progress = std::make_shared<ImportProgress>())
    {
        QHash<QString, QString> tagIds
            = {{tagKey(QStringLiteral("Еда")), QStringLiteral("t-food")}};
        // A new tag goes in twice: the list has it created, and the map lets rows that carry only
        // its name find its id.
        for (const NewTag& t : tags)
            tagIds.insert(tagKey(t.name), t.id);
        return await(
            writeImport(*db, std::move(rows), std::move(tagIds), std::move(tags), progress));
    }
};

TEST_F(ImportStoreTest, WritesIncludedRowsAsPendingStampedExpenses)
{
    await(db->seedIfEmpty());
    // A duplicate the user chose to keep: what decides is included, not the problem.
    PlannedRow duplicateKept = row("2026-01-02", 300, "Kept twice", "", RowProblem::duplicate);
    duplicateKept.included = true;
    // Five rows go in and three are written: the money-in row and the duplicate left as it was are
    // passed over.
    const ImportOutcome out = write(
        {row("2026-01-01", 100, "Bread", "еда"),
            row("2026-01-01", 200, "Skipped", "", RowProblem::inflow),
            row("2026-01-02", 300, "Left out", "", RowProblem::duplicate), duplicateKept,
            row("2026-01-03", 400, "Cinema", "Fun night")},
        {NewTag{QStringLiteral("t-new"), QStringLiteral("Fun night"), QStringLiteral("#9585F4")}});
    ASSERT_FALSE(out.cancelled);
    ASSERT_EQ(out.expenseIds.size(), 3);
    EXPECT_EQ(out.tagIds, QStringList{QStringLiteral("t-new")});
    const QList<Expense> stored = await(db->expensesByIdsOnce(out.expenseIds));
    QStringList titles;
    for (const Expense& e : stored) {
        titles.append(e.title);
        EXPECT_TRUE(e.pending);
        // The clock has not moved since the start, so each stamp equals the start time.
        EXPECT_EQ(e.updatedAtMs, kStartMs);
        EXPECT_EQ(QUuid::fromString(e.id).version(), QUuid::Random);
        if (e.title == QStringLiteral("Bread")) {
            EXPECT_EQ(e.tagId, QStringLiteral("t-food"));
        }
        if (e.title == QStringLiteral("Cinema")) {
            EXPECT_EQ(e.tagId, QStringLiteral("t-new"));
        }
    }
    // Sorted, so the test does not depend on the order in which the store returns the rows.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Bread", "Cinema", "Kept twice"}));
    // The rows now count as duplicates of a second import of the same file.
    const QSet<QString> keys = await(
        duplicateKeysBetween(*db, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")));
    EXPECT_TRUE(keys.contains(duplicateKey(
        QStringLiteral("2026-01-01"), 100, QStringLiteral("RUB"), QStringLiteral("bread"))));
    // Bread, the kept duplicate and Cinema give three keys; a skipped row that had been written
    // would add a fourth or show in the titles above.
    EXPECT_EQ(keys.size(), 3);
}

TEST_F(ImportStoreTest, CancelLeavesNothingWritten)
{
    QList<PlannedRow> many;
    for (int i = 0; i < 5000; ++i)
        many.append(row("2026-02-01", 100 + i, "Row"));
    auto progress = std::make_shared<ImportProgress>();
    // Set before the import starts, so it has to be noticed without any progress being made.
    progress->cancelled = true;
    const ImportOutcome out = write(many, {}, progress);
    EXPECT_TRUE(out.cancelled);
    EXPECT_TRUE(await(db->allExpensesOnce()).isEmpty());
    // This store was not seeded, so the list of pending tags has to be quite empty.
    EXPECT_TRUE(await(db->pendingTags()).isEmpty());
}

// Where a cancel lands: while the rows are staged, or while they are copied into the expenses.
struct CancelPoint {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    double doneShare; // of the rows, as the progress counts them
};

// Names the cancel point in GoogleTest's messages in place of the bytes of the struct.
void PrintTo(const CancelPoint& p, std::ostream* os)
{
    *os << p.name;
}

class ImportCancelTest : public ImportStoreTest, public ::testing::WithParamInterface<CancelPoint> {
protected:
    // Large enough that the import should still be running after the quick-add; the test asserts
    // this instead of assuming it. A share of 0.1 waits for 1,200 rows and 0.7 for 8,400.
    static constexpr int kRows = 12'000;

    // Counts the rows still held by an import. The -1 stands for a query that gave no row, so it
    // cannot be mistaken for an empty table.
    std::int64_t heldRows()
    {
        auto count = [](SqlConnection& c) {
            return c.cached(R"(SELECT COUNT(*) AS "n" FROM "import_held_rows")")
                .first([](const SqlRow& r) { return r.int64("n"); })
                .value_or(-1);
        };
        return await(db->transaction(std::move(count), Written()));
    }
};

TEST_P(ImportCancelTest, CancelMidImportLeavesNothingButKeepsAWriteMadeMeanwhile)
{
    await(db->seedIfEmpty());
    // Seeded tags are pending themselves, so the counts after the cancel are compared with this
    // number instead of zero.
    const qsizetype seededTags = await(db->pendingTags()).size();
    QList<PlannedRow> many;
    // Half the rows use the existing tag and half the new one, so a cancel has a new tag to leave
    // out as well as rows.
    for (int i = 0; i < kRows; ++i)
        many.append(row("2026-02-01", 100 + i, "Row", i % 2 ? "Еда" : "New tag"));
    auto progress = std::make_shared<ImportProgress>();
    std::optional<ImportOutcome> out;
    const QHash<QString, QString> tagIds
        = {{tagKey(QStringLiteral("Еда")), QStringLiteral("t-food")},
            {tagKey(QStringLiteral("New tag")), QStringLiteral("t-new")}};
    const QList<NewTag> newTags
        = {NewTag{QStringLiteral("t-new"), QStringLiteral("New tag"), QStringLiteral("#419AED")}};
    // Not awaited here, so that the test can act while the import runs; out stays empty until it
    // ends. The coroutine reaches its captures through this lambda object, so the object has to be
    // a named local that outlives the run, not a temporary.
    auto importing = [&]() -> QCoro::Task<> {
        auto task = writeImport(*db, many, tagIds, newTags, progress);
        out = co_await std::move(task);
    };
    auto running = importing();
    // Waits until the import has come as far as the cancel point asks.
    ASSERT_TRUE(
        test::waitUntil([&] { return progress->done.load() >= GetParam().doneShare * kRows; }));
    ASSERT_FALSE(out.has_value());
    // A quick-add while the import runs: it waits for one slice, not for the import.
    await(db->upsertExpense(expense(QStringLiteral("quick"), QStringLiteral("2026-02-01"), 250)));
    ASSERT_FALSE(out.has_value()) << "the import ended before the cancel";
    progress->cancelled = true;
    ASSERT_TRUE(test::waitUntil([&] { return out.has_value(); }));
    EXPECT_TRUE(out->cancelled);

    // The quick-add has the same date as the imported rows, so a cleanup that went by date would
    // take it too.
    const QList<Expense> live = await(db->allExpensesOnce());
    EXPECT_EQ(ids(live), QStringList{QStringLiteral("quick")});
    EXPECT_EQ(ids(await(db->pendingExpenses())), QStringList{QStringLiteral("quick")});
    EXPECT_EQ(await(db->pendingTags()).size(), seededTags);
    EXPECT_EQ(heldRows(), 0);
    // The seeded tags plus the quick-add: the cancelled import adds nothing to what a sync would
    // push.
    EXPECT_EQ(await(db->syncBacklogOnce()).pending, seededTags + 1);
    // The store's import lock went with it: the next import goes in whole.
    EXPECT_EQ(write({row("2026-02-02", 100, "Again")}).expenseIds.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Points, ImportCancelTest,
    ::testing::Values(CancelPoint{"staging", 0.1}, CancelPoint{"releasing", 0.7}),
    [](const auto& point) { return std::string(point.param.name); });

TEST_F(ImportStoreTest, AHeldImportIsNeitherPushedNorTakenBackByASecondOpenOfTheStore)
{
    QList<PlannedRow> rows;
    // More than the page of 1000 asked for below, so once the import is finished the first page
    // comes back full.
    for (int i = 0; i < 1200; ++i)
        rows.append(row("2026-04-01", 100 + i, "Held"));
    auto progress = std::make_shared<ImportProgress>();
    // Staging gives a handle that the next two steps need, and its expenseIds are already known at
    // this point.
    const std::shared_ptr<HeldImport> held = await(stageImport(*db, rows, {}, progress));
    ASSERT_TRUE(held);
    ASSERT_TRUE(await(releaseImport(*db, held, progress)));
    // Every row is in the expenses now, pending, yet none goes out with a push.
    EXPECT_EQ(await(db->expensesByIdsOnce(held->expenseIds)).size(), 1200);
    // Starts from the empty id, that is from the beginning, and still finds nothing to push.
    EXPECT_TRUE(await(db->pendingExpensesAfter(QString(), 1000)).isEmpty());
    EXPECT_EQ(await(db->syncBacklogOnce()).pending, 0);

    // Another store object on the file (another window's) opens it while the import is held:
    // it must not take the import back, and it cannot start one of its own.
    {
        // A second connection to the same file, closed at the end of this block, before the first
        // store finishes the import.
        AppDatabase other(path(QString::fromLatin1(AppDatabase::kFileName)), clock_);
        EXPECT_EQ(await(other.expensesByIdsOnce(held->expenseIds)).size(), 1200);
        EXPECT_THROW(await(writeImport(other, {row("2026-04-02", 1, "Second")}, {}, {},
                         std::make_shared<ImportProgress>())),
            StoreError);
        EXPECT_TRUE(await(other.allExpensesOnce()).size() == 1200);
    }

    // This step lets the rows go out: the backlog goes from 0 to 1200 although the expenses were
    // in place before it.
    const ImportOutcome out = await(finishImport(*db, held, {}, progress));
    ASSERT_FALSE(out.cancelled);
    EXPECT_EQ(out.expenseIds.size(), 1200);
    EXPECT_EQ(await(db->syncBacklogOnce()).pending, 1200);
    const QList<Expense> page = await(db->pendingExpensesAfter(QString(), 1000));
    EXPECT_EQ(page.size(), 1000);
}

TEST_F(ImportStoreTest, UndoDeletesTheImportButNotWhatChangedSince)
{
    const ImportOutcome out = write({row("2026-03-01", 100, "A"), row("2026-03-02", 200, "B"),
                                        row("2026-03-03", 300, "C", "New tag")},
        {NewTag{QStringLiteral("t-n"), QStringLiteral("New tag"), QStringLiteral("#419AED")}});
    // B is edited after the import: its undo must not take the edit away.
    advance(1000);
    ExpensesCompanion edit;
    // The ids follow the order of the rows, so index 1 is B.
    const Expense b = await(db->expensesByIdsOnce({out.expenseIds[1]})).front();
    edit.id = b.id;
    edit.title = QStringLiteral("B edited");
    edit.amountMinor = b.amountMinor;
    edit.currency = b.currency;
    edit.spentOn = b.spentOn;
    edit.updatedAtMs = std::int64_t(0);
    await(db->upsertExpense(edit));
    advance(1000);
    // A and C are deleted and B stays, so the 1 matches the expense left alone and not the two
    // taken back.
    EXPECT_EQ(await(undoImport(*db, out)), 1);
    const QList<Expense> live = await(db->allExpensesOnce());
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live.front().title, QStringLiteral("B edited"));
    // Reading by id also returns deleted rows, which allExpensesOnce() leaves out. Undo marks rows
    // as deleted instead of removing them, and they are pending so that the deletion is synced
    // too.
    const QList<Expense> all = await(db->expensesByIdsOnce(out.expenseIds));
    for (const Expense& e : all) {
        if (e.deleted) {
            EXPECT_TRUE(e.pending);
            // Two advances of 1000 ms came before the undo, so its stamp is the start time plus
            // 2000.
            EXPECT_EQ(e.updatedAtMs, kStartMs + 2000);
        }
    }
    // Only C used the new tag, and C is gone, so the tag is deleted with it and waits to be pushed
    // in that state.
    const QList<Tag> tags = await(db->pendingTags());
    ASSERT_EQ(tags.size(), 1);
    EXPECT_TRUE(tags.front().deleted);
}

} // namespace
} // namespace dravik
