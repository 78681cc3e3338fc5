#include "core/import/import_file.h"
#include "core/import/import_store.h"

#include "../db/store_fixture.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace dravik {
namespace {

using namespace dravik::import;
using test::await;

class ImportStoreTest : public test::StoreTest {
protected:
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

    ImportOutcome write(QList<PlannedRow> rows, QList<NewTag> tags = {},
        std::shared_ptr<ImportProgress> progress = std::make_shared<ImportProgress>())
    {
        QHash<QString, QString> tagIds = {{tagKey(QStringLiteral("Еда")), QStringLiteral("t-food")}};
        for (const NewTag& t : tags)
            tagIds.insert(tagKey(t.name), t.id);
        return await(writeImport(*db, std::move(rows), std::move(tagIds), std::move(tags), progress));
    }
};

TEST_F(ImportStoreTest, WritesIncludedRowsAsPendingStampedExpenses)
{
    await(db->seedIfEmpty());
    PlannedRow duplicateKept = row("2026-01-02", 300, "Kept twice", "", RowProblem::duplicate);
    duplicateKept.included = true;
    const ImportOutcome out = write({row("2026-01-01", 100, "Bread", "еда"),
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
        EXPECT_EQ(e.updatedAtMs, kStartMs);
        EXPECT_EQ(QUuid::fromString(e.id).version(), QUuid::Random);
        if (e.title == QStringLiteral("Bread")) {
            EXPECT_EQ(e.tagId, QStringLiteral("t-food"));
        }
        if (e.title == QStringLiteral("Cinema")) {
            EXPECT_EQ(e.tagId, QStringLiteral("t-new"));
        }
    }
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Bread", "Cinema", "Kept twice"}));
    // The rows now count as duplicates of a second import of the same file.
    const QSet<QString> keys = await(
        duplicateKeysBetween(*db, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31")));
    EXPECT_TRUE(keys.contains(duplicateKey(QStringLiteral("2026-01-01"), 100,
        QStringLiteral("RUB"), QStringLiteral("bread"))));
    EXPECT_EQ(keys.size(), 3);
}

TEST_F(ImportStoreTest, CancelLeavesNothingWritten)
{
    QList<PlannedRow> many;
    for (int i = 0; i < 5000; ++i)
        many.append(row("2026-02-01", 100 + i, "Row"));
    auto progress = std::make_shared<ImportProgress>();
    progress->cancelled = true;
    const ImportOutcome out = write(many, {}, progress);
    EXPECT_TRUE(out.cancelled);
    EXPECT_TRUE(await(db->allExpensesOnce()).isEmpty());
    EXPECT_TRUE(await(db->pendingTags()).isEmpty());
}

TEST_F(ImportStoreTest, UndoDeletesTheImportButNotWhatChangedSince)
{
    const ImportOutcome out = write({row("2026-03-01", 100, "A"), row("2026-03-02", 200, "B"),
        row("2026-03-03", 300, "C", "New tag")},
        {NewTag{QStringLiteral("t-n"), QStringLiteral("New tag"), QStringLiteral("#419AED")}});
    // B is edited after the import: its undo must not take the edit away.
    advance(1000);
    ExpensesCompanion edit;
    const Expense b = await(db->expensesByIdsOnce({out.expenseIds[1]})).front();
    edit.id = b.id;
    edit.title = QStringLiteral("B edited");
    edit.amountMinor = b.amountMinor;
    edit.currency = b.currency;
    edit.spentOn = b.spentOn;
    edit.updatedAtMs = std::int64_t(0);
    await(db->upsertExpense(edit));
    advance(1000);
    EXPECT_EQ(await(undoImport(*db, out)), 1);
    const QList<Expense> live = await(db->allExpensesOnce());
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live.front().title, QStringLiteral("B edited"));
    const QList<Expense> all = await(db->expensesByIdsOnce(out.expenseIds));
    for (const Expense& e : all) {
        if (e.deleted) {
            EXPECT_TRUE(e.pending);
            EXPECT_EQ(e.updatedAtMs, kStartMs + 2000);
        }
    }
    const QList<Tag> tags = await(db->pendingTags());
    ASSERT_EQ(tags.size(), 1);
    EXPECT_TRUE(tags.front().deleted);
}

} // namespace
} // namespace dravik
