/*
 * Compares what AppDatabase leaves on disk with the expected columns, defaults, object names and
 * user_version. The tests that inspect a file first run a statement through the store, because
 * creating the store does not open the file, then let the store go out of scope and read the
 * result through a plain SqlConnection. The starting points are no file, files written by hand at
 * versions 1 and 2, a file stamped 4, which is newer than the store's own 3, and paths that cannot
 * be opened. writeOldFile supplies the older files, and the helpers above the fixtures turn
 * SQLite's own catalogue into comparable vectors.
 */
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql.h"
#include "core/utils/fake_clock.h"
#include "store_fixture.h"

#include <QFile>

namespace dravik {
namespace {

using test::await;

struct ColumnInfo {
    std::string name;
    std::string type;
    bool notNull;
    std::optional<std::string> defaultValue;
    bool operator==(const ColumnInfo&) const = default;
};

std::vector<ColumnInfo> columns(SqlConnection& c, const std::string& table)
{
    // PRAGMA arguments cannot be bound; the table names here are the test's own.
    auto s = c.prepare("PRAGMA table_info(\"" + table + "\")");
    std::vector<ColumnInfo> out;
    while (s.step()) {
        const SqlRow r = s.row();
        const auto dflt = r.optionalText("dflt_value");
        out.push_back({r.text("name").toStdString(), r.text("type").toStdString(),
            r.boolean("notnull"), dflt ? std::optional(dflt->toStdString()) : std::nullopt});
    }
    return out;
}

std::vector<std::string> columnNames(SqlConnection& c, const std::string& table)
{
    std::vector<std::string> out;
    for (const ColumnInfo& i : columns(c, table))
        out.push_back(i.name);
    return out;
}

// Ordered by rowid, which in a newly built file follows creation, so the expected lists also fix
// the order in which the tables are made. Indexes that SQLite creates for primary keys are
// included.
std::vector<std::string> schemaObjects(SqlConnection& c, const char* type)
{
    auto s = c.prepare("SELECT name FROM sqlite_master WHERE type = ? ORDER BY rowid");
    s.bindAll(QString::fromLatin1(type));
    std::vector<std::string> out;
    while (s.step())
        out.push_back(s.row().text("name").toStdString());
    return out;
}

class SchemaTest : public test::TempDirTest {
protected:
    FakeClock clock;
};

TEST_F(SchemaTest, FreshInstallCreatesFileInDocumentsAtVersion3)
{
    const QString docs = path(QStringLiteral("Documents"));
    {
        const auto db = AppDatabase::inFolder(docs, clock);
        // Creating the store touches nothing; the first statement opens the file.
        EXPECT_FALSE(QFile::exists(docs));
        // The key is not there, but running the read is what creates the Documents folder and the
        // file in it.
        EXPECT_EQ(await(db->getValue(QStringLiteral("x"))), std::nullopt);
    }
    const QString file = docs + QStringLiteral("/tallo.sqlite");
    ASSERT_TRUE(QFile::exists(file));

    // Opened only after the block above has destroyed the store, so this connection sees the
    // finished file.
    SqlConnection c(file);
    EXPECT_EQ(c.userVersion(), 3);
    // The four of the schema, then this device's own lists of refused versions and of the
    // rows an unfinished import holds.
    EXPECT_EQ(schemaObjects(c, "table"),
        (std::vector<std::string>{"tags", "expenses", "wishlist_items", "key_values",
            "sync_refusals", "import_held_rows"}));
    // Only the primary keys' own indexes.
    for (const std::string& index : schemaObjects(c, "index"))
        EXPECT_EQ(index.rfind("sqlite_autoindex_", 0), 0u) << index;
    EXPECT_TRUE(schemaObjects(c, "view").empty());
    EXPECT_TRUE(schemaObjects(c, "trigger").empty());

    using C = ColumnInfo;
    const auto none = std::nullopt;
    // updated_at_ms has no default, so an insert has to supply the stamp, while pending defaults
    // to 1: a row written without the flag counts as not yet synced.
    EXPECT_EQ(columns(c, "tags"),
        (std::vector<C>{{"id", "TEXT", true, none}, {"name", "TEXT", true, none},
            {"color", "TEXT", true, none}, {"icon", "TEXT", true, "''"},
            {"sort_order", "INTEGER", true, "0"}, {"updated_at_ms", "INTEGER", true, none},
            {"deleted", "INTEGER", true, "0"}, {"pending", "INTEGER", true, "1"}}));
    // Only tag_id and recurrence_until accept null here. recurrence_until stands before the stamp
    // in a fresh file but last in an upgraded one, so code must find columns by name and not by
    // position.
    EXPECT_EQ(columns(c, "expenses"),
        (std::vector<C>{{"id", "TEXT", true, none}, {"title", "TEXT", true, none},
            {"note", "TEXT", true, "''"}, {"amount_minor", "INTEGER", true, none},
            {"currency", "TEXT", true, none}, {"tag_id", "TEXT", false, none},
            {"spent_on", "TEXT", true, none}, {"recurrence", "TEXT", true, "'none'"},
            {"recurrence_until", "TEXT", false, none}, {"updated_at_ms", "INTEGER", true, none},
            {"deleted", "INTEGER", true, "0"}, {"pending", "INTEGER", true, "1"}}));
    EXPECT_EQ(columns(c, "wishlist_items"),
        (std::vector<C>{{"id", "TEXT", true, none}, {"title", "TEXT", true, none},
            {"note", "TEXT", true, "''"}, {"amount_minor", "INTEGER", true, none},
            {"currency", "TEXT", true, none}, {"priority", "INTEGER", true, "2"},
            {"tag_id", "TEXT", false, none}, {"planned_on", "TEXT", false, none},
            {"purchased", "INTEGER", true, "0"}, {"updated_at_ms", "INTEGER", true, none},
            {"deleted", "INTEGER", true, "0"}, {"pending", "INTEGER", true, "1"}}));
    EXPECT_EQ(columns(c, "key_values"),
        (std::vector<C>{{"key", "TEXT", true, none}, {"value", "TEXT", true, none}}));

    // Primary keys are table constraints, and booleans are checked by their own name.
    const auto sql = c.prepare("SELECT sql FROM sqlite_master WHERE name = 'expenses'")
                         .first([](const SqlRow& r) { return r.text("sql"); });
    ASSERT_TRUE(sql);
    // table_info does not show CHECK constraints, so the stored CREATE text is searched instead.
    // SQLite keeps that text as it was written, so changed quoting or spacing in the schema fails
    // here too.
    EXPECT_TRUE(sql->contains(QStringLiteral("PRIMARY KEY (\"id\")")));
    EXPECT_TRUE(sql->contains(QStringLiteral("CHECK (\"deleted\" IN (0, 1))")));
    EXPECT_TRUE(sql->contains(QStringLiteral("CHECK (\"pending\" IN (0, 1))")));
}

// The tables as an earlier release wrote them, without the columns added since.
void writeOldFile(const QString& file, int version)
{
    SqlConnection c(file);
    c.execute("CREATE TABLE tags (id TEXT NOT NULL, name TEXT NOT NULL, color TEXT NOT NULL,"
              " icon TEXT NOT NULL DEFAULT '', sort_order INTEGER NOT NULL DEFAULT 0,"
              " updated_at_ms INTEGER NOT NULL, deleted INTEGER NOT NULL DEFAULT 0,"
              " pending INTEGER NOT NULL DEFAULT 1, PRIMARY KEY (id))");
    c.execute("CREATE TABLE expenses (id TEXT NOT NULL, title TEXT NOT NULL,"
              " note TEXT NOT NULL DEFAULT '', amount_minor INTEGER NOT NULL,"
              " currency TEXT NOT NULL, tag_id TEXT NULL, spent_on TEXT NOT NULL,"
              " recurrence TEXT NOT NULL DEFAULT 'none', updated_at_ms INTEGER NOT NULL,"
              " deleted INTEGER NOT NULL DEFAULT 0, pending INTEGER NOT NULL DEFAULT 1,"
              " PRIMARY KEY (id))");
    // Version 1 lacks tag_id, giving 11 columns; version 2 has it before planned_on, giving 12.
    // The expenses table above lacks recurrence_until in both.
    c.execute(std::string("CREATE TABLE wishlist_items (id TEXT NOT NULL, title TEXT NOT NULL,"
                          " note TEXT NOT NULL DEFAULT '', amount_minor INTEGER NOT NULL,"
                          " currency TEXT NOT NULL, priority INTEGER NOT NULL DEFAULT 2,")
        + (version >= 2 ? " tag_id TEXT NULL," : "")
        + " planned_on TEXT NULL, purchased INTEGER NOT NULL DEFAULT 0,"
          " updated_at_ms INTEGER NOT NULL, deleted INTEGER NOT NULL DEFAULT 0,"
          " pending INTEGER NOT NULL DEFAULT 1, PRIMARY KEY (id))");
    c.execute(
        "CREATE TABLE key_values (key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (key))");
    c.execute("INSERT INTO expenses (id, title, amount_minor, currency, spent_on, updated_at_ms)"
              " VALUES ('e1', 'Old', 700, 'RUB', '2024-05-01', 5)");
    // pending is left out and takes its default of 1, which is why pendingWishlist finds this row
    // after the upgrade.
    c.execute("INSERT INTO wishlist_items (id, title, amount_minor, currency, updated_at_ms)"
              " VALUES ('w1', 'Old wish', 900, 'USD', 6)");
    // A new SQLite file has user_version 0, so the number must be set for the store to see an old
    // file of this version.
    c.setUserVersion(version);
}

// The tails are the last column names expected after the upgrade from that version, in order.
struct UpgradeCase {
    int from;
    std::vector<std::string> wishlistTail;
    std::vector<std::string> expensesTail;
};

// Found by GoogleTest through the namespace of UpgradeCase, so it has to stay beside the type;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const UpgradeCase& c, std::ostream* os)
{
    *os << "version " << c.from;
}

class UpgradeTest : public test::TempDirTest, public ::testing::WithParamInterface<UpgradeCase> {
protected:
    FakeClock clock;
};

TEST_P(UpgradeTest, GainsMissingColumnsAtTheEndWithNullInOldRows)
{
    const UpgradeCase& c = GetParam();
    const QString file = path(QStringLiteral("tallo.sqlite"));
    writeOldFile(file, c.from);
    // Reads the column list before the upgrade. The lambda's scope closes the connection before
    // the store opens the file.
    const auto wishlistBefore = [&] {
        SqlConnection raw(file);
        return columnNames(raw, "wishlist_items");
    }();

    {
        AppDatabase db(file, clock);
        // The first statement opens the file and brings it up to date, so the old row is already
        // read with the new column.
        const auto expenses = await(db.expensesByIdsOnce({QStringLiteral("e1")}));
        ASSERT_EQ(expenses.size(), 1);
        EXPECT_EQ(expenses[0].recurrenceUntil, std::nullopt);
        EXPECT_EQ(expenses[0].amountMinor, 700);
        const auto wishes = await(db.pendingWishlist());
        ASSERT_EQ(wishes.size(), 1);
        EXPECT_EQ(wishes[0].tagId, std::nullopt);
    }

    SqlConnection raw(file);
    EXPECT_EQ(raw.userVersion(), 3);
    auto wishlist = columnNames(raw, "wishlist_items");
    auto expenses = columnNames(raw, "expenses");
    // The old columns must keep their places at the front: an upgrade may only append.
    EXPECT_EQ(
        std::vector(wishlist.begin(), wishlist.begin() + wishlistBefore.size()), wishlistBefore);
    // From version 1 the wishlist gains tag_id as its 12th column. From version 2 it already has
    // 12, so the last one is still pending.
    EXPECT_EQ(std::vector(wishlist.end() - c.wishlistTail.size(), wishlist.end()), c.wishlistTail);
    EXPECT_EQ(std::vector(expenses.end() - c.expensesTail.size(), expenses.end()), c.expensesTail);
    EXPECT_EQ(expenses.size(), 12u);
    EXPECT_EQ(wishlist.size(), 12u);
}

INSTANTIATE_TEST_SUITE_P(FromOlderVersions, UpgradeTest,
    ::testing::Values(UpgradeCase{1, {"tag_id"}, {"pending", "recurrence_until"}},
        UpgradeCase{2, {"pending"}, {"pending", "recurrence_until"}}),
    // Stable names: CTest filters each case by its name.
    [](const ::testing::TestParamInfo<UpgradeCase>& p) {
        return "FromVersion" + std::to_string(p.param.from);
    });

TEST_F(SchemaTest, NewerFileIsLeftAsItIs)
{
    const QString file = path(QStringLiteral("tallo.sqlite"));
    {
        SqlConnection c(file);
        c.execute("CREATE TABLE key_values (key TEXT NOT NULL, value TEXT NOT NULL,"
                  " PRIMARY KEY (key))");
        c.setUserVersion(4);
    }
    {
        AppDatabase db(file, clock);
        // Opens the file and also shows that a newer file stays usable: the write has to succeed
        // without the version being lowered to 3.
        await(db.setValue(QStringLiteral("k"), QStringLiteral("v")));
    }
    SqlConnection c(file);
    EXPECT_EQ(c.userVersion(), 4);
    // The synced tables untouched; only the device's own lists are added.
    EXPECT_EQ(schemaObjects(c, "table"),
        (std::vector<std::string>{"key_values", "sync_refusals", "import_held_rows"}));
}

TEST_F(SchemaTest, FileThatCannotBeOpenedFailsEveryStatement)
{
    // A folder that does not exist, and a platform without a documents folder.
    std::unique_ptr<AppDatabase> stores[] = {
        std::make_unique<AppDatabase>(path(QStringLiteral("missing-folder/tallo.sqlite")), clock),
        AppDatabase::inFolder(QString(), clock)};
    for (auto& db : stores) {
        // Building the stores above does not throw; the error appears when a statement runs. A
        // read, a write and a table query follow each other on the same store, so a first failure
        // must not make later statements seem to succeed.
        EXPECT_THROW(await(db->getValue(QStringLiteral("k"))), StoreError);
        EXPECT_THROW(await(db->setValue(QStringLiteral("k"), QStringLiteral("v"))), StoreError);
        EXPECT_THROW(await(db->pendingTags()), StoreError);
    }
}

} // namespace
} // namespace dravik
