// Received rows written by the apply step's upsert: every column of each synced table lands,
// under the conflict rule, and the tables' columns are the members the sync exchange names.
#include "store_fixture.h"

#include <dravik/protocol/rows.h>

#include <gtest/gtest.h>

namespace dravik::test {
namespace {

// Every column of a row, for the templates below.
TagsCompanion companionOf(const Tag& r)
{
    return TagsCompanion::of(r);
}
ExpensesCompanion companionOf(const Expense& r)
{
    return ExpensesCompanion::of(r);
}
WishlistItemsCompanion companionOf(const WishlistItem& r)
{
    return WishlistItemsCompanion::of(r);
}

// Shares its id with remoteTag, so the second upsert lands on the same row. The other fields must
// differ from remoteTag's, apart from the stamp and the pending flag, or checkEveryCase reports
// the pair as unfit for the comparison.
Tag localTag()
{
    return {QStringLiteral("t1"), QStringLiteral("Food"), QStringLiteral("#111111"),
        QStringLiteral("cart"), 1, 0, false, false};
}
Tag remoteTag()
{
    return {QStringLiteral("t1"), QStringLiteral("Travel"), QStringLiteral("#222222"),
        QStringLiteral("plane"), 7, 0, true, true};
}

Expense localExpense()
{
    return {QStringLiteral("e1"), QStringLiteral("Rent"), QStringLiteral("May"), 100,
        QStringLiteral("RUB"), std::nullopt, QStringLiteral("2025-05-01"), QStringLiteral("none"),
        std::nullopt, 0, false, false};
}
Expense remoteExpense()
{
    // The amount is 2^53 + 1, which a double cannot hold: carried through one it would come back
    // as 9007199254740992 and the comparison would fail. The tag and the end day are set here and
    // null in localExpense, so a win has to replace null with a value.
    return {QStringLiteral("e1"), QStringLiteral("Gym"), QStringLiteral("June"),
        9'007'199'254'740'993, QStringLiteral("USD"), QStringLiteral("t9"),
        QStringLiteral("2025-06-02"), QStringLiteral("monthly"), QStringLiteral("2026-01-01"), 0,
        true, true};
}

WishlistItem localPlan()
{
    return {QStringLiteral("w1"), QStringLiteral("Bike"), QStringLiteral("red"), 5000,
        QStringLiteral("RUB"), 2, QStringLiteral("t1"), std::nullopt, false, 0, false, false};
}
WishlistItem remotePlan()
{
    // The reverse direction too: the tag goes from "t1" to null, so the upsert has to write null
    // over a stored value instead of keeping the old one. The negative amount checks that the sign
    // survives.
    return {QStringLiteral("w1"), QStringLiteral("Boat"), QStringLiteral("blue"), -7,
        QStringLiteral("USD"), 3, std::nullopt, QStringLiteral("2027-02-03"), true, 0, true, true};
}

// The argument's type alone picks the table; its fields are not read. The result is spliced into
// SQL text, so it has to be a fixed identifier.
const char* storeName(const Tag&)
{
    return "tags";
}
const char* storeName(const Expense&)
{
    return "expenses";
}
const char* storeName(const WishlistItem&)
{
    return "wishlist_items";
}

class RemoteRowsTest : public StoreTest {
protected:
    // Takes both the table and the id from the sample row and ignores its other fields, so any
    // version of a row can be used to look up the stored one. Gives nullopt when no row has that
    // id.
    template <typename Record> std::optional<Record> stored(const Record& like)
    {
        const std::string sql
            = std::string(R"(SELECT * FROM ")") + storeName(like) + R"(" WHERE "id" = ?)";
        const QString id = like.id;
        auto read = [sql, id](SqlConnection& c) {
            SqlStatement& st = c.cached(sql);
            // The statement is cached by its SQL, so an earlier call may have left it stepped;
            // SQLite refuses new bindings on such a statement until it is reset.
            st.reset();
            st.bindAll(id);
            return st.first([](const SqlRow& row) { return Record::fromRow(row); });
        };
        return await(db->transaction(std::move(read), Written()));
    }

    // Writes through the companion with every column filled in, as the upsert refuses a row with
    // an absent one.
    template <typename Record> void apply(const Record& row)
    {
        const auto c = companionOf(row);
        auto job = [c](RemoteRows& rows) { rows.apply(c); };
        await(db->applyRemote(std::move(job), kAllTables));
    }

    // A local row (none, synced or pending, at a stamp) meets a received version stamped 200
    // that differs from it in every column but the id (the cases set the stamp and the
    // pending flag).
    template <typename Record> void checkEveryCase(Record local, Record remote)
    {
        {
            const auto a = companionOf(local).toColumns();
            const auto b = companionOf(remote).toColumns();
            // Guards the indexing of b in the loop. A failed ASSERT leaves only this helper; the
            // calling test goes on with its next table.
            ASSERT_EQ(a.size(), b.size());
            // Column 0 is the id, which has to be equal. If another column had the same value on
            // both sides, an upsert that forgot it would still pass, so the pair is checked before
            // it is used.
            for (std::size_t i = 1; i < a.size(); ++i) {
                if (a[i].column != "updated_at_ms" && a[i].column != "pending") {
                    EXPECT_NE(a[i].value, b[i].value) << a[i].column;
                }
            }
        }
        struct Case {
            const char* name;
            bool hasLocal;
            bool localPending;
            std::int64_t localStamp;
            bool remoteWins;
        };
        // The local row survives only if it is pending and stamped later than 200. A synced row at
        // 300 is replaced although it is newer, and a tie at 200 goes to the received version.
        const Case cases[] = {
            {"no local row", false, false, 0, true},
            {"a synced local row stamped later", true, false, 300, true},
            {"a pending local row stamped earlier", true, true, 100, true},
            {"a pending local row stamped the same", true, true, 200, true},
            {"a pending local row stamped later", true, true, 300, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            exec((std::string(R"(DELETE FROM ")") + storeName(local) + "\"").c_str(), kAllTables);
            Record mine = local;
            mine.pending = c.localPending;
            mine.updatedAtMs = c.localStamp;
            // Seeding uses the same upsert. The table has just been emptied, so the local row
            // meets no conflict and lands with the stamp and flag set above.
            if (c.hasLocal)
                apply(mine);
            Record theirs = remote;
            // A received version is not pending, so when it wins over a pending local row the
            // stored flag must turn false along with the other columns.
            theirs.pending = false;
            theirs.updatedAtMs = 200;
            apply(theirs);
            // Whole records are compared: the losing version must leave no column behind, and a
            // mix of the two fails.
            EXPECT_EQ(stored(local), c.remoteWins ? theirs : mine);
        }
    }
};

TEST_F(RemoteRowsTest, AReceivedRowLandsWithEveryColumnUnderTheConflictRule)
{
    checkEveryCase(localTag(), remoteTag());
    checkEveryCase(localExpense(), remoteExpense());
    checkEveryCase(localPlan(), remotePlan());
}

TEST_F(RemoteRowsTest, AReceivedRowWithAnAbsentColumnIsRefusedAndWritesNothing)
{
    ExpensesCompanion c = companionOf(remoteExpense());
    // Absent is neither null nor empty text. The schema gives this column a default of '', so the
    // refusal shows that the default does not quietly stand in for a missing value.
    c.note = Value<QString>::absent();
    auto job = [c](RemoteRows& rows) { rows.apply(c); };
    EXPECT_THROW(await(db->applyRemote(std::move(job), kAllTables)), IntegrityError);
    EXPECT_EQ(stored(remoteExpense()), std::nullopt);
}

// A column added to one program's list and not the other's fails here, not in a sync.
TEST(RemoteRowsColumns, EachSyncedTableHasTheExchangesMembersInOrderThenThePendingFlag)
{
    // Paired with kSyncedTables by index, so the order here has to follow that list.
    const std::vector<ColumnInfo>* tables[] = {&TagsCompanion::columns(),
        &ExpensesCompanion::columns(), &WishlistItemsCompanion::columns()};
    for (std::size_t t = 0; t < 3; ++t) {
        const protocol::SyncedTable& wire = protocol::kSyncedTables[t];
        SCOPED_TRACE(wire.name);
        const std::vector<ColumnInfo>& columns = *tables[t];
        // One more than the exchange's members: pending stays on the device and is not exchanged.
        // The check also keeps the indexing below within bounds.
        ASSERT_EQ(columns.size(), wire.members.size() + 1);
        for (std::size_t i = 0; i < wire.members.size(); ++i) {
            EXPECT_STREQ(columns[i].name, wire.members[i].name);
            EXPECT_EQ(columns[i].required, wire.members[i].required) << wire.members[i].name;
        }
        EXPECT_STREQ(columns.back().name, "pending");
    }
}

// The store's tables hold those columns in that order, an optional member's column defaults to
// its fallback, and a required one has no default.
TEST_F(RemoteRowsTest, TheStoresSyncedTablesDefaultEachOptionalMemberToItsFallback)
{
    // fallback is the default as SQL text, so a text default keeps its quotes; nullopt means the
    // column declares none.
    struct Column {
        std::string name;
        bool notNull;
        std::optional<std::string> fallback;
    };
    const char* stores[] = {"tags", "expenses", "wishlist_items"};
    for (std::size_t t = 0; t < 3; ++t) {
        const protocol::SyncedTable& wire = protocol::kSyncedTables[t];
        SCOPED_TRACE(wire.name);
        const std::string sql = std::string("PRAGMA table_info(\"") + stores[t] + "\")";
        auto read = [sql](SqlConnection& c) {
            SqlStatement st = c.prepare(sql);
            return st.collect([](const SqlRow& row) {
                const std::optional<QString> fallback = row.optionalText("dflt_value");
                return Column{row.utf8("name"), row.int64("notnull") != 0,
                    fallback ? std::optional(fallback->toStdString()) : std::nullopt};
            });
        };
        const std::vector<Column> columns = await(db->transaction(std::move(read), Written()));
        ASSERT_EQ(columns.size(), wire.members.size() + 1);
        for (std::size_t i = 0; i < wire.members.size(); ++i) {
            const protocol::MemberRule& m = wire.members[i];
            SCOPED_TRACE(m.name);
            EXPECT_EQ(columns[i].name, m.name);
            const bool nullable
                = m.rule == protocol::Rule::nullableId || m.rule == protocol::Rule::nullableDayKey;
            EXPECT_EQ(columns[i].notNull, !nullable);
            std::optional<std::string> expected;
            // A required member and a nullable one both expect no default. Otherwise a text
            // fallback of none is expected as 'none', quotes included, and an integer fallback of
            // 2 as plain 2.
            if (!m.required && !nullable)
                expected = m.rule == protocol::Rule::text ? "'" + std::string(m.textFallback) + "'"
                                                          : std::to_string(m.integerFallback);
            EXPECT_EQ(columns[i].fallback, expected);
        }
        EXPECT_EQ(columns.back().name, "pending");
    }
}

} // namespace
} // namespace dravik::test
