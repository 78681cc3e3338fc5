// The search's in-memory copy of the expenses stays exact under every kind of write: after
// each, every query finds what the matching rules find over the table itself.

#include "core/db/store_fixture.h"

#include "core/db/expense_search.h"
#include "core/import/import_store.h"
#include "core/sync/sync_answer.h"
#include "core/sync/sync_engine.h"

#include <QJsonArray>
#include <QJsonObject>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace dravik {
namespace {

using test::await;

// The rename case and the tag filter both go by kHome, so it has to be the id of a row in the tags
// table.
constexpr const char* kFood = "7a000001-0000-4000-8000-000000000001";
constexpr const char* kHome = "7a000001-0000-4000-8000-000000000003";

// What a search gives, in a form to compare.
struct Outcome {
    // Counts ordinary expenses only, and all of them, while the list below stops at kSearchListed,
    // so the count can be larger than the list. Rules are in neither.
    qsizetype count = 0;
    std::map<QString, std::int64_t> totals;
    QStringList expenses;
    QStringList rules;
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it when a comparison fails.
void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << "count " << o.count << ", expenses " << o.expenses.join(',').toStdString() << ", rules "
        << o.rules.join(',').toStdString() << ", totals";
    for (const auto& [code, sum] : o.totals)
        *os << ' ' << code.toStdString() << '=' << sum;
}

// Newest day first, then the most recently changed, as the search page lists them.
bool newer(const Expense& a, const Expense& b)
{
    // Days are compared as text, which is date order for full keys. An odd key still has a fixed
    // place: '2025-3-07' comes out newer than '2025-03-09', as '3' sorts after '0'.
    if (a.spentOn != b.spentOn)
        return a.spentOn > b.spentOn;
    if (a.updatedAtMs != b.updatedAtMs)
        return a.updatedAtMs > b.updatedAtMs;
    // The id settles ties, so the cut at kSearchListed picks the same rows whatever order they
    // came in.
    return a.id > b.id;
}

// The ids of the newest kSearchListed, sorted.
QStringList newest(QList<Expense> rows)
{
    std::sort(rows.begin(), rows.end(), newer);
    QStringList out;
    for (const Expense& e : rows.mid(0, kSearchListed))
        out << e.id;
    // Sorted by id after the cut, so two outcomes are compared by which rows made the list and not
    // by their order in it.
    out.sort();
    return out;
}

// The using lines make the fixture's members public, because the write cases below are free
// lambdas that only get a reference to the test.
class SearchCacheTest : public test::StoreTest {
public:
    using StoreTest::advance;
    using StoreTest::db;
    using StoreTest::path;
    using StoreTest::wish;

    void SetUp() override
    {
        StoreTest::SetUp();
        await(db->seedIfEmpty());
        // The rows differ in currency, tag, script, year and recurrence, so that each query used
        // below tells some of them apart. One is deleted at the end to give a later case something
        // to bring back.
        add("coffee", "Coffee", "", "2025-03-02", 25000, "RUB", kFood);
        add("beans", "Coffee beans", "для дома", "2025-03-05", 1200, "USD", kFood);
        add("dentist", "Стоматолог", "пломба", "2024-12-30", 300000, "RUB", nullptr);
        add("tree", "Ёлка", "", "2024-12-20", 150000, "RUB", kHome);
        add("rent", "Rent", "", "2025-01-01", 5000000, "RUB", kHome, "monthly");
        add("gone", "Coffee", "", "2025-03-03", 100, "RUB", kFood);
        await(db->softDeleteExpense(QStringLiteral("gone")));
        // Read once whole, so that what follows changes a copy already held.
        search(SearchQuery());
        SearchQuery warm;
        warm.text = QStringLiteral("coffee");
        search(warm);
    }

    // An id already in the table is rewritten, which is how the edit cases work. Time moves on by
    // 1000 after each write, so two adds don't happen at the same moment.
    void add(const char* id, const char* title, const char* note, const char* day,
        std::int64_t amount, const char* currency, const char* tag,
        const char* recurrence = nullptr)
    {
        await(
            db->upsertExpense(companion(id, title, note, day, amount, currency, tag, recurrence)));
        advance(1000);
    }

    static ExpensesCompanion companion(const char* id, const char* title, const char* note,
        const char* day, std::int64_t amount, const char* currency, const char* tag,
        const char* recurrence = nullptr)
    {
        // A null recurrence is handed on as an empty string, and a null tag below becomes no tag
        // at all.
        ExpensesCompanion c = expense(QString::fromLatin1(id), QString::fromLatin1(day), amount,
            recurrence ? QString::fromLatin1(recurrence) : QString());
        c.title = QString::fromUtf8(title);
        c.note = QString::fromUtf8(note);
        c.currency = QString::fromLatin1(currency);
        c.tagId = tag ? std::optional<QString>(QString::fromLatin1(tag)) : std::nullopt;
        return c;
    }

    Expense row(const char* id)
    {
        // An id that is not found gives a default Expense, not a failure.
        return await(db->expensesByIdsOnce(QStringList{QString::fromLatin1(id)})).value(0);
    }

    // Through the store's search (the copy in memory).
    Outcome search(const SearchQuery& q)
    {
        Outcome o;
        QList<Expense> listed;
        // The counter holds the same number that is passed to the search, and nothing here changes
        // it, so the search is expected to run to its end and return true.
        auto generation = std::make_shared<std::atomic<std::uint64_t>>(1);
        // May be called once for each slice of the search, so counts and totals are added up, not
        // assigned.
        std::function<void(const SearchFinds&)> found = [&](const SearchFinds& f) {
            o.count += f.count;
            for (const auto& [code, sum] : f.totals)
                o.totals[code] += sum;
            listed.append(f.expenses);
            for (const Expense& e : f.rules)
                o.rules << e.id;
        };
        EXPECT_TRUE(await(db->search(q, generation, 1, found)));
        // The slices together can hand over more rows than one list may hold, so the cut is made
        // again over all of them.
        o.expenses = newest(listed);
        o.rules.sort();
        return o;
    }

    // The matching rules over every row of the table, read now.
    Outcome expected(const SearchQuery& q)
    {
        // Names and rows are read in one job, so both come from the same state of the file.
        // Deleted tags are left out and cannot match a text.
        auto read = [](SqlConnection& c) {
            QHash<QString, QString> names;
            auto& tags = c.cached(R"(SELECT "id", "name" FROM "tags" WHERE "deleted" = 0)");
            while (tags.step())
                names.insert(tags.row().text("id"), tags.row().text("name"));
            tags.reset();
            QList<Expense> rows;
            auto& all = c.cached(R"(SELECT * FROM "expenses")");
            while (all.step())
                rows.append(Expense::fromRow(all.row()));
            all.reset();
            return std::make_pair(names, rows);
        };
        const auto [names, rows] = await(db->transaction(std::move(read), Written()));
        // Judges rows just read from the table, so this answer owes nothing to the copy in memory.
        const SearchMatcher matcher(q, names);
        Outcome o;
        QList<Expense> found;
        for (const Expense& e : rows) {
            if (!matcher.expense(e))
                continue;
            // A rule is listed apart and adds nothing to the count or totals: the monthly rent of
            // 5000000 is not in the RUB sum until its recurrence becomes "none".
            if (e.recurrence != QLatin1String("none")) {
                o.rules << e.id;
                continue;
            }
            ++o.count;
            o.totals[e.currency] += e.amountMinor;
            found.append(e);
        }
        o.expenses = newest(found);
        o.rules.sort();
        return o;
    }

    // Runs `job` on the store's connection as one transaction, as the sync's apply does.
    void inTransaction(std::function<void(SqlConnection&)> job)
    {
        // Names both tables for every job, since a job may write either of them.
        await(db->transaction(std::move(job), TableSet(Table::expenses) | Table::tags));
    }

    void applyRemote(QJsonArray expenses)
    {
        // The rows pass through the JSON reader and the sync's own apply step, so they reach the
        // store by another way than the local upsert.
        const SyncAnswer answer = readSyncAnswer(
            QJsonObject{{"cursor", 7}, {"changes", QJsonObject{{"expenses", expenses}}}});
        auto job = [answer](RemoteRows& rows) { SyncEngine::applyAnswer(rows, answer, 0); };
        await(db->applyRemote(std::move(job), TableSet(Table::expenses) | Table::tags));
    }

    static QJsonObject remote(const char* id, const char* title, const char* day,
        std::int64_t amount, bool deleted = false)
    {
        // Stamped 10,000,000 ms after kStartMs, about 2 hours 47 minutes, while the six adds in
        // SetUp move time on by 6 seconds. The remote versions are therefore the later ones. They
        // also all carry the food tag.
        return QJsonObject{{"id", id}, {"title", QString::fromUtf8(title)}, {"note", ""},
            {"amount_minor", qint64(amount)}, {"currency", "RUB"}, {"tag_id", kFood},
            {"spent_on", day}, {"updated_at_ms", qint64(kStartMs + 10'000'000)},
            {"deleted", deleted}};
    }

    QString backupPath() { return path(QStringLiteral("snapshot.sqlite")); }
};

// An ASSERT inside a write leaves only the lambda, so the comparison after it still runs. The name
// also becomes part of the test's name through caseName.
struct WriteCase {
    const char* name;
    std::function<void(SearchCacheTest&)> write;
};

// Each case starts from a new SetUp with the copy already read, so a case can rely on those rows
// but not on another case.
const WriteCase kWrites[] = {
    {"local insert",
        [](SearchCacheTest& t) {
            t.add("new", "Coffee to go", "", "2025-03-09", 400, "RUB", nullptr);
        }},
    {"local edit of the title and tag",
        [](SearchCacheTest& t) {
            // The row must leave the results for "coffee" and enter those for "стомат" and for the
            // home tag.
            t.add("coffee", "Стоматолог, чистка", "", "2025-03-02", 25000, "RUB", kHome);
        }},
    {"local edit of the note, amount and currency",
        [](SearchCacheTest& t) {
            // The note now matches "coffee table", and the row's amount has to leave the RUB total
            // as 150000 and enter the USD one as 7.
            t.add("tree", "Ёлка", "coffee table", "2024-12-20", 7, "USD", kHome);
        }},
    {"local delete", [](SearchCacheTest& t) { await(t.db->softDeleteExpense("beans")); }},
    {"a rule becomes an ordinary expense",
        [](SearchCacheTest& t) {
            // The row has to move from the rules to the ordinary expenses, adding one to the count
            // and 5000000 to the RUB total.
            t.add("rent", "Rent", "", "2025-01-01", 5000000, "RUB", kHome, "none");
        }},
    {"recently deleted brought back",
        [](SearchCacheTest& t) {
            // Read first because the restore names the version it brings back by its change time
            // as well as its id.
            const Expense gone = t.row("gone");
            await(t.db->restoreDeleted({DeletedRef{Table::expenses, gone.id, gone.updatedAtMs}}));
        }},
    {"undo puts an earlier version back",
        [](SearchCacheTest& t) {
            Expense earlier = t.row("dentist");
            // The change time is taken before the edits and goes along with the row. The new title
            // and day bring the row into the March query, where it was not before.
            const std::int64_t stamp = earlier.updatedAtMs;
            earlier.title = QStringLiteral("Coffee with the dentist");
            earlier.spentOn = QStringLiteral("2025-03-04");
            ASSERT_TRUE(await(t.db->putBackRows({RowVersion{earlier, stamp}})));
        }},
    {"a plan bought",
        [](SearchCacheTest& t) {
            // Stored as open first, so that the purchase changes an existing plan and adds its
            // expense in one call.
            WishlistItemsCompanion plan = SearchCacheTest::wish("grinder", 2, false);
            await(t.db->upsertWishlistItem(plan));
            plan.purchased = true;
            await(t.db->purchaseWishlistItem(SearchCacheTest::companion("bought", "Coffee grinder",
                                                 "", "2025-03-06", 5000, "USD", kHome),
                plan));
        }},
    {"sync apply inserts, edits and deletes",
        [](SearchCacheTest& t) {
            // One answer with all three kinds: "far" is new, "tree" gets another title and moves
            // from the home tag to the food tag, and "coffee" arrives as deleted.
            QJsonArray rows;
            rows.append(SearchCacheTest::remote("far", "Coffee far away", "2025-02-01", 900));
            rows.append(SearchCacheTest::remote("tree", "Ель в кадке", "2024-12-20", 150000));
            rows.append(SearchCacheTest::remote("coffee", "Coffee", "2025-03-02", 25000, true));
            t.applyRemote(rows);
        }},
    {"a tag renamed",
        [](SearchCacheTest& t) {
            // No expense is written here, yet "coffee shops" must now find the rows tagged kHome,
            // so old tag names in memory would show up as a difference.
            t.inTransaction([](SqlConnection& c) {
                c.cached(R"(UPDATE "tags" SET "name" = 'Coffee shops' WHERE "id" = ?)")
                    .bindAll(QString::fromLatin1(kHome))
                    .execute();
            });
        }},
    {"a transaction rolled back",
        [](SearchCacheTest& t) {
            // Both statements succeed before the throw, so a copy that took changes in before the
            // commit would find "zebra" and bring "gone" back to life.
            auto job = [](SqlConnection& c) {
                c.execute(R"(UPDATE "expenses" SET "title" = 'Zebra', "deleted" = 0)");
                c.execute(R"(INSERT INTO "expenses" ("id", "title", "amount_minor", "currency",)"
                          R"( "spent_on", "updated_at_ms") VALUES ('x', 'Zebra', 1, 'RUB',)"
                          R"( '2025-03-01', 1))");
                throw std::runtime_error("refused");
            };
            EXPECT_THROW(await(t.db->transaction(std::move(job), TableSet(Table::expenses))),
                std::runtime_error);
        }},
    {"import and its undo",
        [](SearchCacheTest& t) {
            // Both rows share day, amount and currency and differ only in their titles, one for
            // the "coffee" query and one for the "ёлк" query.
            QList<import::PlannedRow> rows(2);
            rows[0].spentOn = QStringLiteral("2025-03-07");
            rows[0].amountMinor = 3000;
            rows[0].currency = QStringLiteral("RUB");
            rows[0].title = QStringLiteral("Coffee imported");
            rows[1] = rows[0];
            rows[1].title = QStringLiteral("Ёлочные игрушки");
            auto progress = std::make_shared<import::ImportProgress>();
            const auto outcome = await(import::writeImport(*t.db, rows, {}, {}, progress));
            ASSERT_EQ(outcome.expenseIds.size(), 2);
            // Time moves on so that the edit below is later than the import, which is how the row
            // can be known as changed since.
            t.advance(1000);
            // Half of it taken back again: the first row edited meanwhile stays.
            Expense kept = t.row(outcome.expenseIds.first().toLatin1().constData());
            t.add(kept.id.toLatin1().constData(), "Coffee imported, edited", "", "2025-03-07", 3000,
                "RUB", nullptr);
            await(import::undoImport(*t.db, outcome));
        }},
    {"import cancelled",
        [](SearchCacheTest& t) {
            QList<import::PlannedRow> rows(1);
            rows[0].spentOn = QStringLiteral("2025-03-07");
            rows[0].amountMinor = 3000;
            rows[0].currency = QStringLiteral("RUB");
            rows[0].title = QStringLiteral("Coffee imported");
            auto progress = std::make_shared<import::ImportProgress>();
            // Set before the import starts, so the table must end as it was, with no trace of the
            // row in the results.
            progress->cancelled = true;
            EXPECT_TRUE(await(import::writeImport(*t.db, rows, {}, {}, progress)).cancelled);
        }},
    {"days that are no day keys",
        [](SearchCacheTest& t) {
            // Written by plain SQL with a one-digit month and with no day. As text both fall
            // outside 2025-03-01 to 2025-03-31: '2025-3-07' sorts after the end, and '2025-03' is
            // a shorter prefix and sorts before the start. The copy has to treat them just as the
            // table's rows are treated.
            t.inTransaction([](SqlConnection& c) {
                c.execute(
                    R"(INSERT INTO "expenses" ("id", "title", "amount_minor", "currency",)"
                    R"( "spent_on", "updated_at_ms") VALUES ('odd', 'Coffee odd', 900, 'RUB',)"
                    R"( '2025-3-07', 1), ('odder', 'Coffee odder', 900, 'RUB', '2025-03', 1))");
            });
        }},
    {"a row removed for good",
        [](SearchCacheTest& t) {
            // A true DELETE and not the deleted mark: there is no row left to read again, so the
            // copy must drop its own.
            t.inTransaction([](SqlConnection& c) {
                c.execute(R"(DELETE FROM "expenses" WHERE "id" = 'beans')");
            });
        }},
    {"restore from a backup",
        [](SearchCacheTest& t) {
            // "later" is in the backup, while "lost" and the deletion of "beans" come after it.
            // Once restored, the first must be found, the second not, and "beans" must be back.
            t.add("later", "Coffee after the backup", "", "2025-03-08", 100, "RUB", nullptr);
            await(t.db->backupTo(t.backupPath()));
            t.add("lost", "Coffee lost by the restore", "", "2025-03-08", 100, "RUB", nullptr);
            await(t.db->softDeleteExpense("beans"));
            await(t.db->restoreFrom(t.backupPath()));
        }},
    {"another connection writes the file",
        [](SearchCacheTest& t) {
            // A separate SQLite handle on the same file, so the change passes through none of the
            // store's own write methods and the copy has to notice it some other way.
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(
                          t.path(QString::fromLatin1(AppDatabase::kFileName)).toUtf8().constData(),
                          &other),
                SQLITE_OK);
            // Waits up to five seconds for a lock held by the store's connection instead of
            // failing at once as busy.
            sqlite3_busy_timeout(other, 5000);
            EXPECT_EQ(sqlite3_exec(other,
                          "UPDATE expenses SET title = 'Coffee outside' WHERE id = 'dentist'",
                          nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(other);
        }},
    {"written while the copy is released",
        [](SearchCacheTest& t) {
            // An insert, an edit and a delete with no copy to bring up to date; the next search
            // has to find all three in the table.
            await(t.db->releaseSearch());
            t.add("new", "Coffee to go", "", "2025-03-09", 400, "RUB", nullptr);
            t.add("dentist", "Стоматолог", "coffee after", "2024-12-30", 300000, "USD", kFood);
            await(t.db->softDeleteExpense("beans"));
        }},
    {"written after the copy is released and read again",
        [](SearchCacheTest& t) {
            await(t.db->releaseSearch());
            // Reads the copy again ahead of the writes, so the edit, the delete and the restore
            // are applied to a second copy and not to the one from SetUp.
            await(t.db->prepareSearch());
            t.add("coffee", "Стоматолог, чистка", "", "2025-03-02", 25000, "RUB", kHome);
            await(t.db->softDeleteExpense("beans"));
            const Expense gone = t.row("gone");
            await(t.db->restoreDeleted({DeletedRef{Table::expenses, gone.id, gone.updatedAtMs}}));
        }},
    {"released with rewrites waiting to be read",
        [](SearchCacheTest& t) {
            // No search comes between this write and the release, so the change may not rest on
            // the dropped copy alone. The write after the release must count as well.
            t.add("tree", "Ёлка", "coffee table", "2024-12-20", 7, "USD", kHome);
            await(t.db->releaseSearch());
            t.add("rent", "Rent", "", "2025-01-01", 5000000, "RUB", kHome, "none");
        }},
    {"more currencies than a row's number holds",
        [](SearchCacheTest& t) {
            // Adds 300 rows, each with a currency of its own from 'X001' to 'X300', so totals must
            // stay apart for far more codes than the other cases use.
            t.inTransaction([](SqlConnection& c) {
                c.execute(
                    R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                    R"( WHERE i < 300) INSERT INTO "expenses" ("id", "title", "amount_minor",)"
                    R"( "currency", "tag_id", "spent_on", "updated_at_ms") SELECT 'cur-' || i,)"
                    R"( 'Coffee abroad', i, 'X' || printf('%03d', i), ')"
                    + std::string(kHome) + R"(', '2025-03-04', i FROM n)");
            });
            // Searches once so that the new rows are in the copy before two of them change.
            SearchQuery read;
            read.text = QStringLiteral("coffee");
            t.search(read);
            t.inTransaction([](SqlConnection& c) {
                // Both rows sit near the end of the codes. The totals must lose X299 and X298
                // altogether, and USD must grow by 299.
                c.execute(R"(UPDATE "expenses" SET "currency" = 'USD' WHERE "id" = 'cur-299')");
                c.execute(R"(UPDATE "expenses" SET "deleted" = 1 WHERE "id" = 'cur-298')");
            });
        }},
    {"more rows at once than are read again one by one",
        [](SearchCacheTest& t) {
            // 30000 rows in one transaction: every third is 'Coffee', which makes 10000, and the
            // rest are 'Taxi'. The day is 1 + i % 28, from 01 to 28, so each one exists in
            // February.
            t.inTransaction([](SqlConnection& c) {
                c.execute(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                          R"( WHERE i < 30000) INSERT INTO "expenses" ("id", "title", "note",)"
                          R"( "amount_minor", "currency", "spent_on", "updated_at_ms"))"
                          R"( SELECT 'bulk-' || i, CASE i % 3 WHEN 0 THEN 'Coffee' ELSE 'Taxi')"
                          R"( END, '', i, 'RUB', '2025-02-' || printf('%02d', 1 + i % 28), i)"
                          R"( FROM n)");
                // An edit of a row already held, in the same transaction as the bulk, so taking in
                // only the new rows would leave the old title behind.
                c.execute(R"(UPDATE "expenses" SET "title" = 'Tea' WHERE "id" = 'coffee')");
            });
        }},
};

// Lets GoogleTest show the case by its name; without it the struct would be printed as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class SearchCacheWrites : public SearchCacheTest,
                          public ::testing::WithParamInterface<WriteCase> { };

SearchQuery textQuery(const char* typed)
{
    SearchQuery q;
    q.text = QString::fromUtf8(typed);
    return q;
}

TEST_P(SearchCacheWrites, EveryQueryFindsWhatTheTableHolds)
{
    // Unless the case itself searches, the first query below is the first to meet the copy after
    // the write.
    GetParam().write(*this);
    std::vector<std::pair<const char*, SearchQuery>> queries;
    // Some words are there for one case: "zebra" occurs only in the change that is rolled back,
    // "coffee table" in an edited note, and "coffee shops" in the renamed tag.
    for (const char* typed : {"coffee", "стомат", "ель", "ёлк", "пломба", "coffee table",
             "coffee shops", "zebra", "rent", "еда"})
        queries.emplace_back(typed, textQuery(typed));
    SearchQuery dollars;
    dollars.currency = QStringLiteral("USD");
    queries.emplace_back("dollars", dollars);
    // Text, days and amount together. The lower bound of 500 leaves out "Coffee to go" at 400 and
    // the restored "gone" at 100, though both are in March, and lets the imported 3000 in.
    SearchQuery march = textQuery("coffee");
    march.fromDay = QStringLiteral("2025-03-01");
    march.toDay = QStringLiteral("2025-03-31");
    march.minMinor = 500;
    queries.emplace_back("coffee in March from 5", march);
    SearchQuery home;
    home.tagIds = QStringList{QString::fromLatin1(kHome)};
    queries.emplace_back("home tag", home);
    for (const auto& [name, q] : queries)
        EXPECT_EQ(search(q), expected(q)) << GetParam().name << ", query " << name;
}

// GoogleTest takes only letters, digits and underscores here, and names must differ, so "a tag
// renamed" becomes "a_tag_renamed". Two cases that differ only in punctuation would clash.
std::string caseName(const ::testing::TestParamInfo<WriteCase>& param)
{
    std::string n = param.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SearchCacheWrites, ::testing::ValuesIn(kWrites), caseName);

// A write made between two slices of a running search is in the next search's result.
TEST_F(SearchCacheTest, AWriteBetweenSlicesIsInTheNextSearch)
{
    // Enough rows that the search is not done in its first slice, which leaves room for writes to
    // land in the middle.
    inTransaction([](SqlConnection& c) {
        c.execute(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                  R"( WHERE i < 40000) INSERT INTO "expenses" ("id", "title", "amount_minor",)"
                  R"( "currency", "spent_on", "updated_at_ms") SELECT 'bulk-' || i, 'Taxi', i,)"
                  R"( 'RUB', '2025-02-01', i FROM n)");
    });
    const SearchQuery q = textQuery("coffee");
    auto generation = std::make_shared<std::atomic<std::uint64_t>>(1);
    bool wrote = false;
    // The callback cannot wait for the writes it starts, so their tasks are kept here and awaited
    // after the search.
    std::optional<QCoro::Task<>> writing;
    std::optional<QCoro::Task<>> renaming;
    std::function<void(const SearchFinds&)> found = [&](const SearchFinds&) {
        // Only the first call writes; later slices return at once.
        if (std::exchange(wrote, true))
            return;
        // Queued behind the next slice: it lands while the search still reads.
        ExpensesCompanion c
            = companion("mid", "Coffee mid-search", "", "2025-03-09", 10, "RUB", nullptr);
        writing.emplace(db->upsertExpense(c));
        // Rewrites a row that exists, next to the last of the bulk, so the test covers an edit as
        // well as the insert of "mid".
        auto renamed
            = companion("bulk-39999", "Coffee at last", "", "2025-02-01", 39999, "RUB", nullptr);
        renaming.emplace(db->upsertExpense(renamed));
    };
    // What this search finds is not compared, as the writes may or may not be in it. It only has
    // to finish.
    EXPECT_TRUE(await(db->search(q, generation, 1, found)));
    // Both tasks exist only if the callback ran, and they are dereferenced next.
    ASSERT_TRUE(writing && renaming);
    await(std::move(*writing));
    await(std::move(*renaming));
    EXPECT_EQ(search(q), expected(q));
    // Guards against both sides agreeing on a result that lacks the new row.
    EXPECT_TRUE(search(q).expenses.contains(QStringLiteral("mid")));
}

// The copy dropped between two slices of a running search: that search still finds exactly
// what the table holds, and so does the next one.
TEST_F(SearchCacheTest, ReleasedBetweenSlicesTheSearchStaysExact)
{
    // Every seventh row is 'Coffee', 42857 of the 300000, so finds are spread through the whole
    // table and a part skipped or read twice would change the count.
    inTransaction([](SqlConnection& c) {
        c.execute(R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                  R"( WHERE i < 300000) INSERT INTO "expenses" ("id", "title", "amount_minor",)"
                  R"( "currency", "spent_on", "updated_at_ms") SELECT 'bulk-' || i,)"
                  R"( CASE i % 7 WHEN 0 THEN 'Coffee' ELSE 'Taxi' END, i, 'RUB',)"
                  R"( '2025-02-' || printf('%02d', 1 + i % 28), i FROM n)");
    });
    // The first round starts with the whole copy in memory, the second with none, so the release
    // meets both a search over the copy and one that has to read the table.
    for (const bool readWhole : {true, false}) {
        if (readWhole)
            await(db->prepareSearch());
        else
            await(db->releaseSearch());
        const SearchQuery q = textQuery("coffee");
        Outcome running;
        QList<Expense> listed;
        int slices = 0;
        std::optional<QCoro::Task<>> releasing;
        auto generation = std::make_shared<std::atomic<std::uint64_t>>(1);
        std::function<void(const SearchFinds&)> found = [&](const SearchFinds& f) {
            running.count += f.count;
            for (const auto& [code, sum] : f.totals)
                running.totals[code] += sum;
            listed.append(f.expenses);
            for (const Expense& e : f.rules)
                running.rules << e.id;
            // Queued behind the next slice: it lands while the search still reads.
            if (++slices == 1)
                releasing.emplace(db->releaseSearch());
        };
        EXPECT_TRUE(await(db->search(q, generation, 1, found)));
        ASSERT_TRUE(releasing);
        await(std::move(*releasing));
        // With a single slice there would be no gap for the release to fall into, and the test
        // would prove nothing.
        EXPECT_GT(slices, 1) << "read whole first: " << readWhole;
        running.expenses = newest(listed);
        running.rules.sort();
        // Read once for both comparisons, as nothing writes to the table in this loop.
        const Outcome table = expected(q);
        EXPECT_EQ(running, table) << "read whole first: " << readWhole;
        EXPECT_EQ(search(q), table) << "read whole first: " << readWhole;
    }
}

// The page closing drops the copy once the delay has passed; opening it again before that
// keeps the copy.
TEST_F(SearchCacheTest, TheCopyIsReleasedAfterTheDelayUnlessUsedAgain)
{
    const std::size_t whole = await(db->searchRowsHeld());
    ASSERT_GT(whole, 0u);

    // An hour cannot pass within the test, so when the release is no longer pending, it was the
    // next call that called it off.
    db->releaseSearchAfter(std::chrono::hours(1));
    EXPECT_TRUE(db->searchReleasePending());
    await(db->prepareSearch());
    EXPECT_FALSE(db->searchReleasePending());
    db->releaseSearchAfter(std::chrono::hours(1));
    // An ordinary search calls the release off too, just as prepareSearch does.
    search(textQuery("coffee"));
    EXPECT_FALSE(db->searchReleasePending());
    EXPECT_EQ(await(db->searchRowsHeld()), whole);

    // Even with no delay the release is not expected within this call, hence the wait for it to
    // stop pending.
    db->releaseSearchAfter(std::chrono::milliseconds(0));
    EXPECT_TRUE(test::waitUntil([&] { return !db->searchReleasePending(); }));
    // The release is queued on the worker behind nothing else: the next job sees it done.
    EXPECT_EQ(await(db->searchRowsHeld()), 0u);
    // Written while no rows are held, so the search after it has to read the table anew and ends
    // up holding one row more than at the start.
    add("later", "Coffee later", "", "2025-03-10", 300, "RUB", nullptr);
    EXPECT_EQ(search(textQuery("coffee")), expected(textQuery("coffee")));
    EXPECT_EQ(await(db->searchRowsHeld()), whole + 1);
}

} // namespace
} // namespace dravik
