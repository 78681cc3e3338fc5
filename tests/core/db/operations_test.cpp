/*
 * Checks the store's queries and writes against the fixture's clock, which tests move with
 * advance() so that expected stamps and orders are exact. One-shot calls are awaited in place, and
 * reactive queries go through firstOf. The tests on large tables fill them with raw SQL in one
 * transaction and compare the sliced reads with a plain SQL query or a list built beside it.
 * noteDone and thenStart record and arrange the order in which overlapping tasks finish.
 */
#include "store_fixture.h"

#include "core/utils/dates.h"

namespace dravik {
namespace {

using test::await;

// Collects the first result of a reactive query.
template <typename T> T firstOf(const WatchQuery<T>& query)
{
    // Only the first result is kept; later ones are ignored. If none comes, the expectation
    // records a failure and the caller goes on with a default-made T, so a test must not index
    // into the result without checking its size.
    std::optional<T> got;
    Subscription s = query.subscribe([&](const T& v) {
        if (!got)
            got = v;
    });
    EXPECT_TRUE(test::waitUntil([&] { return got.has_value(); }));
    return got.value_or(T());
}

class OperationsTest : public test::StoreTest { };

TEST_F(OperationsTest, MonthQueryIncludesBothEndDaysLaterDayFirstThenLatestChange)
{
    const char* rows[][2] = {
        {"before", "2025-02-28"},
        {"first-old", "2025-03-01"},
        {"last", "2025-03-31"},
        {"mid", "2025-03-15"},
        {"first-new", "2025-03-01"},
        {"after", "2025-04-01"},
    };
    for (const auto& r : rows) {
        // Each row gets a stamp one second later than the one before, so "first-new" is a later
        // change than "first-old" although both are of 2025-03-01.
        advance(1000);
        await(db->upsertExpense(expense(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]))));
    }
    advance(1000);
    await(db->upsertExpense(
        expense(QStringLiteral("rule"), QStringLiteral("2025-03-10"), 100, "monthly")));

    const auto month = firstOf(
        db->watchExpensesBetween(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31")));
    // The 28 February and 1 April rows fall just outside the range, both end days are in, and the
    // recurring template of the 10th is listed among the ordinary rows.
    EXPECT_EQ(ids(month), (QStringList{"last", "mid", "rule", "first-new", "first-old"}));
}

TEST_F(OperationsTest, WishlistUnboughtFirstThenPriorityThenLatestChange)
{
    struct {
        const char* id;
        int priority;
        bool purchased;
    } rows[] = {
        {"bought-1", 1, true},
        {"p3", 3, false},
        {"p1-old", 1, false},
        {"p2", 2, false},
        {"p1-new", 1, false},
        {"bought-3", 3, true},
    };
    for (const auto& r : rows) {
        advance(10);
        await(db->upsertWishlistItem(wish(QString::fromLatin1(r.id), r.priority, r.purchased)));
    }
    // Being bought outweighs priority: "bought-1" comes after "p3". Within priority 1 the row
    // written 20 ms later leads.
    EXPECT_EQ(ids(firstOf(db->watchWishlist())),
        (QStringList{"p1-new", "p1-old", "p2", "p3", "bought-1", "bought-3"}));
}

TEST_F(OperationsTest, TagsLiveBySortOrder)
{
    exec("INSERT INTO tags (id, name, color, sort_order, updated_at_ms, deleted) VALUES"
         " ('c', 'C', '#000000', 2, 1, 0), ('a', 'A', '#000000', 0, 1, 0),"
         " ('gone', 'G', '#000000', 1, 1, 1), ('b', 'B', '#000000', 1, 1, 0)");
    QStringList names;
    for (const Tag& t : firstOf(db->watchTags()))
        names << t.name;
    // "gone" has the same sort order as "b", so the deletion flag alone keeps it out. The rows
    // went in out of order, so insertion order cannot pass for sorting.
    EXPECT_EQ(names, (QStringList{"A", "B", "C"}));
}

TEST_F(OperationsTest, SoftDeletedExpenseIsHiddenExceptFromSyncAndIdLookups)
{
    await(db->upsertExpense(expense("keep", "2025-03-05")));
    await(db->upsertExpense(expense("gone", "2025-03-06")));
    await(db->upsertExpense(expense("rule-gone", "2025-03-07", 100, "weekly")));
    await(db->softDeleteExpense("gone"));
    await(db->softDeleteExpense("rule-gone"));

    const QStringList keep{"keep"};
    EXPECT_EQ(ids(firstOf(db->watchExpensesBetween("2025-03-01", "2025-03-31"))), keep);
    EXPECT_TRUE(firstOf(db->watchRecurring()).isEmpty());
    EXPECT_TRUE(await(db->recurringTemplatesOnce()).isEmpty());
    EXPECT_EQ(ids(await(db->allExpensesOnce())), keep);
    EXPECT_EQ(ids(await(db->recentExpensesOnce())), keep);

    // Deleted rows stay pending so that a sync can pass the deletion on, and a lookup by id finds
    // them too. Both lists are sorted here because this test does not fix their order.
    QStringList pending = ids(await(db->pendingExpenses()));
    pending.sort();
    EXPECT_EQ(pending, (QStringList{"gone", "keep", "rule-gone"}));
    QStringList byId = ids(await(db->expensesByIdsOnce({"gone", "keep", "unknown"})));
    byId.sort();
    EXPECT_EQ(byId, (QStringList{"gone", "keep"}));
}

TEST_F(OperationsTest, SoftDeleteStampsAndKeepsTheRest)
{
    auto c = expense("e", "2025-03-05", 4200);
    c.note = QStringLiteral("n");
    await(db->upsertExpense(c));
    const Expense before = await(db->expensesByIdsOnce({"e"}))[0];
    // Cleared so that the pending flag expected below can only come from the soft delete.
    exec("UPDATE expenses SET pending = 0");
    advance(5000);
    await(db->softDeleteExpense("e"));
    await(db->softDeleteExpense("no-such-id"));

    Expense want = before;
    want.deleted = true;
    want.pending = true;
    want.updatedAtMs = kStartMs + 5000;
    EXPECT_EQ(await(db->expensesByIdsOnce({"e"}))[0], want);

    await(db->upsertWishlistItem(wish("w", 1, false)));
    await(db->softDeleteWishlistItem("w"));
    const auto w = await(db->pendingWishlist());
    ASSERT_EQ(w.size(), 1);
    EXPECT_TRUE(w[0].deleted);
    EXPECT_EQ(w[0].title, QStringLiteral("Wish w"));
    EXPECT_TRUE(firstOf(db->watchWishlist()).isEmpty());
}

TEST_F(OperationsTest, UpsertStampsNowAndPendingWhateverTheCallerSaid)
{
    await(db->upsertExpense(expense("e", "2025-03-05")));
    // The stored stamp and flag are set to values the next write must replace; the caller then
    // passes 0 and false, which must be ignored too.
    exec("UPDATE expenses SET pending = 0, updated_at_ms = 7");
    advance(12'345);

    auto c = expense("e", "2025-03-06", 999);
    c.updatedAtMs = std::int64_t(0);
    c.pending = false;
    await(db->upsertExpense(c));

    const Expense e = await(db->expensesByIdsOnce({"e"}))[0];
    EXPECT_EQ(e.updatedAtMs, kStartMs + 12'345);
    EXPECT_EQ(e.updatedAtMs, db->nowMs());
    EXPECT_TRUE(e.pending);
    EXPECT_EQ(e.amountMinor, 999);
    EXPECT_EQ(e.spentOn, QStringLiteral("2025-03-06"));
}

TEST_F(OperationsTest, UpsertUpdatesOnlyPresentColumns)
{
    auto first = expense("e", "2025-03-05");
    first.note = QStringLiteral("kept");
    first.tagId = std::optional<QString>(QStringLiteral("t1"));
    await(db->upsertExpense(first));
    await(db->softDeleteExpense("e"));

    // This companion never sets note, so the stored "kept" must survive: a column is written only
    // when its field has been set, whatever the value.
    auto second = expense("e", "2025-03-05", 1);
    second.tagId = std::optional<QString>(); // present and null: clears the tag
    await(db->upsertExpense(second));

    const Expense e = await(db->expensesByIdsOnce({"e"}))[0];
    EXPECT_EQ(e.note, QStringLiteral("kept"));
    EXPECT_EQ(e.tagId, std::nullopt);
    EXPECT_TRUE(e.deleted); // absent `deleted` leaves the row as it was
    EXPECT_EQ(e.amountMinor, 1);
}

TEST_F(OperationsTest, UpsertMissingRequiredFieldsWritesNothing)
{
    ExpensesCompanion c;
    c.id = QStringLiteral("e");
    c.title = QStringLiteral("t");
    try {
        await(db->upsertExpense(c));
        ADD_FAILURE() << "accepted";
    } catch (const IntegrityError& e) {
        const std::string what = e.what();
        // With id and title given, the one exception must name all three fields that are missing,
        // not just the first one found.
        for (const char* field : {"amountMinor", "currency", "spentOn"})
            EXPECT_NE(what.find(field), std::string::npos) << what;
        // Stamped before the check, so the time is never missing.
        EXPECT_EQ(what.find("updatedAtMs"), std::string::npos) << what;
    }
    EXPECT_THROW(await(db->upsertWishlistItem(WishlistItemsCompanion())), IntegrityError);
    EXPECT_TRUE(await(db->pendingExpenses()).isEmpty());
    EXPECT_TRUE(await(db->pendingWishlist()).isEmpty());
}

TEST_F(OperationsTest, RecentExpensesAreOrdinaryLatestChangedFirstAtMost300)
{
    await(db->transaction(
        [](SqlConnection& c) {
            auto& s = c.cached("INSERT INTO expenses (id, title, amount_minor, currency, spent_on,"
                               " updated_at_ms) VALUES (?, 't', 1, 'RUB', '2025-01-01', ?)");
            for (int i = 0; i < 310; ++i) {
                s.reset();
                s.bindAll(QStringLiteral("e%1").arg(i), std::int64_t(1000 + i)).execute();
            }
        },
        Table::expenses));
    advance(1);
    await(db->upsertExpense(expense("rule", "2025-01-01", 1, "yearly")));

    const auto recent = await(db->recentExpensesOnce());
    ASSERT_EQ(recent.size(), 300);
    // The stamps run from 1000 for e0 to 1309 for e309, so the 300 latest end at e10 and the ten
    // oldest, e0 to e9, are cut off.
    EXPECT_EQ(recent.front().id, QStringLiteral("e309"));
    EXPECT_EQ(recent.back().id, QStringLiteral("e10"));
    EXPECT_FALSE(ids(recent).contains("rule"));
    EXPECT_EQ(ids(await(db->recurringTemplatesOnce())), QStringList{"rule"});
}

QCoro::Task<QList<Expense>> noteDone(
    QCoro::Task<QList<Expense>> task, QStringList* order, QString name)
{
    // The name is added once the awaited task is done, so the list shows the order of finishing,
    // not of starting or awaiting. The name is taken by value because the coroutine outlives the
    // call's temporaries; the list is a bare pointer and must outlive the task.
    QList<Expense> rows = co_await std::move(task);
    order->append(name);
    co_return rows;
}

QCoro::Task<> noteDone(QCoro::Task<> task, QStringList* order, QString name)
{
    co_await std::move(task);
    order->append(name);
}

// Awaits `first`, then starts `more` in the same turn and awaits what it started.
QCoro::Task<> thenStart(QCoro::Task<> first, std::function<std::vector<QCoro::Task<>>()> more)
{
    // QCoro tasks start when called, so more() has set all its writes going before the first of
    // them is awaited. It is taken by value because the coroutine still needs it after its first
    // suspension.
    co_await std::move(first);
    std::vector<QCoro::Task<>> started = more();
    for (auto& task : started)
        co_await std::move(task);
}

// A table of several slices, its newest rows spread over all of them, and writes that land
// between two slices of the read (the sheet's Enter right after it opened, a sync's rows):
// the writes do not wait for the whole table, and the read still gives the newest rows as
// they are once the writes are in.
TEST_F(OperationsTest, NewestExpensesReadInSlicesLetWritesPassAndStayExact)
{
    constexpr int kRows = 130'000;
    await(db->transaction(
        [](SqlConnection& c) {
            auto& s = c.cached("INSERT INTO expenses (id, title, amount_minor, currency, spent_on,"
                               " updated_at_ms, deleted, recurrence) VALUES"
                               " (?, 't', 1, 'RUB', '2025-01-01', ?, ?, ?)");
            for (int i = 0; i < kRows; ++i) {
                s.reset();
                // Stamps in no order of the rows, some of them equal; the rows where two
                // slices of 25,000 meet among the newest.
                const bool seam = i % 25'000 <= 1 || i % 25'000 >= 24'999;
                // Seam rows get stamps from 100,000 to 100,006 and the others stay below 90,000,
                // so the seam rows lead the result; they are also kept live and non-recurring.
                // Since 7919 shares no factor with 90,000, the other stamps repeat only between
                // rows 90,000 apart, which gives the ties. i * 7919 fits a 32-bit int up to i =
                // 271,181, so kRows cannot grow far past that.
                s.bindAll(QStringLiteral("e%1").arg(i),
                     std::int64_t(seam ? 100'000 + i % 7 : (i * 7919) % 90'000),
                     !seam && i % 97 == 0, QString(!seam && i % 89 == 0 ? "monthly" : "none"))
                    .execute();
            }
        },
        Table::expenses));
    auto newestBySql = [&] {
        return await(db->transaction(
            [](SqlConnection& c) {
                // The reference answer in one plain query. Equal stamps are settled by rowid, the
                // later inserted row first, and the sliced read must match that order too.
                SqlStatement& s
                    = c.cached("SELECT * FROM expenses WHERE deleted = 0 AND recurrence = 'none'"
                               " ORDER BY updated_at_ms DESC, rowid DESC LIMIT 300");
                QList<Expense> out;
                while (s.step())
                    out.append(Expense::fromRow(s.row()));
                return out;
            },
            TableSet()));
    };
    EXPECT_EQ(await(db->recentExpensesOnce()), newestBySql());

    // Writes started right after the read (they run after its first slice), and in one round
    // more as soon as the first of them are done (they run while the read finds that it must
    // start again): an old row of the first slice becomes the newest, new rows arrive, and
    // some of the newest go.
    int next = 0;
    // next runs on through both rounds below. The first round reuses the id "e1"; the second adds
    // new-1, new-2, new-4 and new-5, then new-6, new-8 and new-9, while each write with next % 4
    // == 3 deletes the row written just before it (new-2 and new-6).
    auto writes = [&](int count, QStringList* order, QString* newestWritten) {
        std::vector<QCoro::Task<>> started;
        for (int w = 0; w < count; ++w, ++next) {
            advance(1);
            const QString id
                = next == 0 ? QStringLiteral("e1") : QStringLiteral("new-%1").arg(next);
            // A round must neither begin nor end on a delete: at its start newestWritten is still
            // empty, and at its end the test expects newestWritten to be the top live row. The
            // counts in the loop below have to respect this.
            if (next % 4 == 3) {
                started.push_back(noteDone(
                    db->softDeleteExpense(*newestWritten), order, QStringLiteral("write")));
                continue;
            }
            *newestWritten = id;
            started.push_back(noteDone(
                db->upsertExpense(expense(id, "2025-02-01")), order, QStringLiteral("write")));
        }
        return started;
    };
    for (const auto& [now, later] : {std::pair{1, 0}, std::pair{5, 4}}) {
        QStringList order;
        QString newestWritten;
        auto read = noteDone(db->recentExpensesOnce(), &order, "read");
        std::vector<QCoro::Task<>> first = writes(now, &order, &newestWritten);
        // The last task is handed to thenStart instead of being awaited below, so that its end
        // starts the second batch from within the same turn.
        QCoro::Task<> last = std::move(first.back());
        first.pop_back();
        auto more = thenStart(
            std::move(last), [&, later = later] { return writes(later, &order, &newestWritten); });
        for (auto& t : first)
            await(std::move(t));
        await(std::move(more));
        const QList<Expense> newest = await(std::move(read));
        // A read that held the store until it was done would put "read" first.
        EXPECT_EQ(order.first(), "write");
        EXPECT_EQ(order.last(), "read") << "the read ends after every write";
        ASSERT_EQ(newest.size(), 300);
        EXPECT_EQ(newest, newestBySql()) << now << " + " << later;
        EXPECT_EQ(newest.front().id, newestWritten);
    }
}

// The pages a push is made of, whether most rows are pending (the first sync of a full
// store) or few (every later one), also where a page stops walking the key and scans the
// table in slices.
TEST_F(OperationsTest, PendingPagesGiveEveryPendingRowOnceInIdOrder)
{
    // Whether the row of id number i, inserted n-th, is pending.
    struct Case {
        const char* name;
        int rows;
        bool (*pending)(int i, int n);
        int limit;
    };
    // With "one in fifty" the pending ids are 17, 67 and so on up to 367, eight rows, so a limit
    // of 3 gives pages of 3, 3 and 2, and the short page ends the walk.
    const Case cases[] = {
        {"all pending", 200, [](int, int) { return true; }, 7},
        {"one in fifty", 400, [](int i, int) { return i % 50 == 17; }, 3},
        {"only the last ones", 300, [](int i, int) { return i >= 290; }, 4},
        {"a dense run after a sparse stretch", 400,
            [](int i, int) { return i % 97 == 0 || (i > 250 && i < 330); }, 5},
        {"none", 100, [](int, int) { return false; }, 5},
        // With the rows where two slices of 25,000 meet.
        {"one in 1,500 over several slices of the table", 120'000,
            [](int i, int n) { return i % 1500 == 7 || n % 25'000 <= 1 || n % 25'000 >= 24'998; },
            30},
    };
    for (const Case& k : cases) {
        exec("DELETE FROM expenses", Table::expenses);
        QStringList expected;
        const int rows = k.rows;
        auto pending = k.pending;
        await(db->transaction(
            [rows, pending](SqlConnection& c) {
                auto& s = c.cached("INSERT INTO expenses (id, title, amount_minor, currency,"
                                   " spent_on, updated_at_ms, pending) VALUES"
                                   " (?, 't', 1, 'RUB', '2025-01-01', 1, ?)");
                // Inserted out of id order, so the table's own order is not the ids'.
                for (int n = 0; n < rows; ++n) {
                    // 7919 is a prime that divides none of the row counts, so this hits each
                    // number below rows once and no id repeats. With 400 rows, n = 0, 1, 2 give 0,
                    // 319, 238.
                    const int i = (n * 7919) % rows;
                    s.reset();
                    // Padding to six digits makes text order equal to number order: r000009 comes
                    // before r000010, while r10 would come before r9. The highest number here is
                    // 119,999, so six digits are enough.
                    s.bindAll(QStringLiteral("r%1").arg(i, 6, 10, QLatin1Char('0')), pending(i, n))
                        .execute();
                }
            },
            Table::expenses));
        for (int n = 0; n < rows; ++n)
            if (const int i = (n * 7919) % rows; pending(i, n))
                expected << QStringLiteral("r%1").arg(i, 6, 10, QLatin1Char('0'));
        expected.sort();

        QStringList got;
        QString after;
        // Each full page moves on by at least one row, so rows + 1 rounds are enough; the bound
        // ends the test if the paging goes round in circles.
        for (int pages = 0; pages <= rows; ++pages) {
            const QList<Expense> page = await(db->pendingExpensesAfter(after, k.limit));
            ASSERT_LE(page.size(), k.limit) << k.name;
            got << ids(page);
            if (page.size() < k.limit)
                break;
            after = page.back().id;
        }
        // Compared as lists without sorting got, so a row skipped, repeated or out of order fails
        // the case.
        EXPECT_EQ(got, expected) << k.name;
    }
}

TEST_F(OperationsTest, AllExpensesBySpentOnIncludingTemplates)
{
    await(db->upsertExpense(expense("b", "2025-02-01")));
    await(db->upsertExpense(expense("rule", "2024-12-31", 1, "monthly")));
    await(db->upsertExpense(expense("a", "2025-01-15")));
    EXPECT_EQ(ids(await(db->allExpensesOnce())), (QStringList{"rule", "a", "b"}));
}

// What the CSV export reads: every live row, templates included, oldest day first, over
// several slices of the table and batches of rows; a write made meanwhile does not wait for
// the whole table.
TEST_F(OperationsTest, EveryExpenseByDayInSlicesAndBatches)
{
    constexpr int kRows = 60'000;
    await(db->transaction(
        [](SqlConnection& c) {
            auto& s = c.cached("INSERT INTO expenses (id, title, amount_minor, currency, spent_on,"
                               " updated_at_ms, deleted, recurrence) VALUES"
                               " (?, 't', 1, 'RUB', ?, 1, ?, ?)");
            // There are 1500 different days with 40 rows each, so most of the order rests on the
            // tie break by rowid. Every 41st row is deleted and must not be read; every 53rd is a
            // template and must be, unless deleted too.
            for (int i = 0; i < kRows; ++i) {
                s.reset();
                // Days in no order of the rows, many rows a day.
                s.bindAll(QStringLiteral("x%1").arg(i),
                     Dates::key(QDate(2020, 1, 1).addDays((i * 7919) % 1500)), i % 41 == 0,
                     QString(i % 53 == 0 ? "weekly" : "none"))
                    .execute();
            }
        },
        Table::expenses));
    const QStringList bySql = ids(await(db->transaction(
        [](SqlConnection& c) {
            SqlStatement& s
                = c.cached("SELECT * FROM expenses WHERE deleted = 0 ORDER BY spent_on, rowid");
            QList<Expense> out;
            while (s.step())
                out.append(Expense::fromRow(s.row()));
            return out;
        },
        TableSet())));

    QStringList order;
    auto seen = std::make_shared<QStringList>();
    auto reading = noteDone(
        db->forEachExpenseByDay([seen](const Expense& e) { seen->append(e.id); }), &order, "read");
    // Its day is before all the others, so if the read picked this row up it would come first in
    // seen.
    auto write = noteDone(db->upsertExpense(expense("late", "2019-01-01")), &order, "write");
    await(std::move(write));
    await(std::move(reading));
    EXPECT_EQ(order, (QStringList{"write", "read"}));
    // The row added after the reading began is not in it.
    EXPECT_EQ(*seen, bySql);
}

TEST_F(OperationsTest, ExpensesByIdsHandlesEmptyAndLongLists)
{
    EXPECT_TRUE(await(db->expensesByIdsOnce({})).isEmpty());

    QStringList wanted;
    await(db->transaction(
        [](SqlConnection& c) {
            auto& s = c.cached("INSERT INTO expenses (id, title, amount_minor, currency, spent_on,"
                               " updated_at_ms) VALUES (?, 't', 1, 'RUB', '2025-01-01', 1)");
            for (int i = 0; i < 1200; ++i) {
                s.reset();
                s.bindAll(QStringLiteral("id-%1").arg(i)).execute();
            }
        },
        Table::expenses));
    for (int i = 0; i < 1200; i += 1)
        wanted << QStringLiteral("id-%1").arg(i);
    wanted << QStringLiteral("id-x' OR '1'='1");
    wanted << QStringLiteral("id-0"); // again, in another chunk
    // There are 1202 ids for 1200 rows: the one with quotes is taken as plain text and matches
    // nothing, and the repeated id-0 must not bring its row back twice.
    EXPECT_EQ(await(db->expensesByIdsOnce(wanted)).size(), 1200);
}

TEST_F(OperationsTest, KeyValuesGetSetReplaceDelete)
{
    const QString key = QStringLiteral("budget.RUB");
    EXPECT_EQ(await(db->getValue(key)), std::nullopt);
    await(db->setValue(key, QStringLiteral("500000")));
    EXPECT_EQ(await(db->getValue(key)), QStringLiteral("500000"));
    await(db->setValue(key, QString())); // a cleared budget stays as the empty text
    const auto cleared = await(db->getValue(key));
    ASSERT_TRUE(cleared.has_value());
    EXPECT_TRUE(cleared->isEmpty());
    await(db->deleteValue(key));
    EXPECT_EQ(await(db->getValue(key)), std::nullopt);
    EXPECT_NO_THROW(await(db->deleteValue(key)));
}

TEST_F(OperationsTest, OperationsRunInCallOrder)
{
    // Started together, without waiting in between.
    auto set = db->setValue("k", "1");
    auto replace = db->setValue("k", "2");
    auto get = db->getValue("k");
    // The last call is awaited first. It gives "2" only if both writes ran before it, in the order
    // they were called.
    EXPECT_EQ(await(std::move(get)), QStringLiteral("2"));
    await(std::move(set));
    await(std::move(replace));
}

TEST_F(OperationsTest, SeedingWritesSixTagsOnceWithOneTime)
{
    await(db->seedIfEmpty());
    const auto tags = await(db->pendingTags());
    ASSERT_EQ(tags.size(), 6);
    const QStringList names{"Еда", "Транспорт", "Дом", "Развлечения", "Здоровье", "Подписки"};
    const QStringList icons{"food", "transport", "home", "fun", "health", "subs"};
    const auto live = firstOf(db->watchTags());
    ASSERT_EQ(live.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // The ids are constants ending in 1 to 6, in step with the sort order, so two seeded
        // stores hold the same ids.
        EXPECT_EQ(live[i].id, QStringLiteral("7a000001-0000-4000-8000-00000000000%1").arg(i + 1));
        EXPECT_EQ(live[i].name, names[i]);
        EXPECT_EQ(live[i].icon, icons[i]);
        EXPECT_EQ(live[i].sortOrder, i);
        EXPECT_EQ(live[i].updatedAtMs, kStartMs);
        EXPECT_FALSE(live[i].deleted);
        EXPECT_TRUE(live[i].pending);
    }
    EXPECT_EQ(live[0].color, QStringLiteral("#F0B13F"));
    EXPECT_EQ(live[5].color, QStringLiteral("#9585F4"));

    // A store whose tags were all deleted is never seeded again, not even after a restart.
    exec("UPDATE tags SET deleted = 1", Table::tags);
    await(db->seedIfEmpty());
    // The new AppDatabase is built before the assignment destroys the old one, so for a moment
    // both exist on the same file.
    db = std::make_unique<AppDatabase>(path(QString::fromLatin1(AppDatabase::kFileName)), clock_);
    await(db->seedIfEmpty());
    EXPECT_TRUE(firstOf(db->watchTags()).isEmpty());
    EXPECT_EQ(await(db->pendingTags()).size(), 6);
}

TEST_F(OperationsTest, ClosedStoreRefusesStatements)
{
    await(db->setValue("k", "v"));
    db->close();
    EXPECT_TRUE(db->isClosed());
    EXPECT_THROW(await(db->getValue("k")), StoreError);
    EXPECT_THROW(await(db->upsertExpense(expense("e", "2025-01-01"))), StoreError);
    db->close(); // twice is fine
}

TEST_F(OperationsTest, ClosingFinishesQueuedWritesAndTheirCallersResume)
{
    // Neither task is awaited before the store closes; both must still finish, and awaiting them
    // after db is gone must return.
    auto write = db->upsertExpense(expense("e", "2025-01-01"));
    auto set = db->setValue("k", "v");
    Subscription outliving = db->watchTags().subscribe([](const QList<Tag>&) {});
    db.reset(); // closes: waits for the queued jobs, then stops the worker
    await(std::move(write));
    await(std::move(set));
    // The subscription outlives its store, and cancelling it then must still work.
    outliving.cancel();

    db = std::make_unique<AppDatabase>(path(QString::fromLatin1(AppDatabase::kFileName)), clock_);
    EXPECT_EQ(await(db->expensesByIdsOnce({"e"})).size(), 1);
    EXPECT_EQ(await(db->getValue("k")), QStringLiteral("v"));
}

} // namespace
} // namespace dravik
