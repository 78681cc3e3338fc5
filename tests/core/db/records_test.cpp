/*
 * Pins the forms a stored record can take: text, JSON, equality and hash, and reading from an SQL
 * row by column name. Companions, the partial change sets, are checked for keeping an absent field
 * apart from a null one, for the columns they yield, for stamping, and for naming the required
 * fields an insert lacks. The RecordsTest cases work on plain values, while the RowTest cases open
 * a SQLite file in a temporary folder to get real rows.
 */
#include "core/db/records.h"
#include "core/db/sql.h"
#include "core/db/store_error.h"
#include "support/temp_dir.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Sets every field, with one optional filled (tagId) and one empty (recurrenceUntil), so the text
// and JSON tests see both states.
Expense sampleExpense()
{
    Expense e;
    e.id = QStringLiteral("e1");
    e.title = QStringLiteral("Rent");
    e.note = QStringLiteral("May");
    // This is 2^53 + 1. Sent through a double it would come back as 9007199254740992, and the
    // exact comparisons in the text and JSON tests would fail.
    e.amountMinor = 9'007'199'254'740'993; // beyond a double's exact range
    e.currency = QStringLiteral("RUB");
    e.tagId = QStringLiteral("t1");
    e.spentOn = QStringLiteral("2025-05-01");
    e.recurrence = QStringLiteral("monthly");
    e.recurrenceUntil = std::nullopt;
    e.updatedAtMs = 1'700'000'000'123;
    e.deleted = false;
    e.pending = true;
    return e;
}

TEST(RecordsTest, TextFormListsFieldsInOrder)
{
    EXPECT_EQ(sampleExpense().toString(),
        QStringLiteral("Expense(id: e1, title: Rent, note: May, amountMinor: 9007199254740993, "
                       "currency: RUB, tagId: t1, spentOn: 2025-05-01, recurrence: monthly, "
                       "recurrenceUntil: null, updatedAtMs: 1700000000123, deleted: false, "
                       "pending: true)"));
    EXPECT_EQ((KeyValue{QStringLiteral("sync.cursor"), QStringLiteral("0")}).toString(),
        QStringLiteral("KeyValue(key: sync.cursor, value: 0)"));
    Tag t;
    t.id = QStringLiteral("t");
    t.name = QStringLiteral("Еда");
    t.color = QStringLiteral("#F0B13F");
    t.icon = QStringLiteral("food");
    t.sortOrder = 3;
    t.updatedAtMs = 9;
    // deleted and pending were not set above, so this text also pins their defaults, false and
    // true.
    EXPECT_EQ(t.toString(),
        QStringLiteral("Tag(id: t, name: Еда, color: #F0B13F, icon: food, sortOrder: 3, "
                       "updatedAtMs: 9, deleted: false, pending: true)"));
}

TEST(RecordsTest, JsonFormUsesCamelCaseKeysNullsAndExactIntegers)
{
    const Expense e = sampleExpense();
    const QJsonObject o = e.toJson();
    EXPECT_EQ(o.value(QStringLiteral("amountMinor")).toInteger(), e.amountMinor);
    EXPECT_TRUE(o.value(QStringLiteral("recurrenceUntil")).isNull());
    EXPECT_EQ(o.value(QStringLiteral("tagId")).toString(), QStringLiteral("t1"));
    EXPECT_EQ(o.value(QStringLiteral("pending")).toBool(), true);
    // All twelve fields are present, the null recurrenceUntil included: an empty optional is
    // written as null and its key is not left out.
    EXPECT_EQ(o.size(), 12);

    // The keys follow the field order. QJsonObject keeps its keys sorted, so printing the object
    // from toJson would give a different text.
    EXPECT_EQ(e.toJsonText(),
        QStringLiteral(R"({"id":"e1","title":"Rent","note":"May","amountMinor":9007199254740993,)"
                       R"("currency":"RUB","tagId":"t1","spentOn":"2025-05-01",)"
                       R"("recurrence":"monthly","recurrenceUntil":null,)"
                       R"("updatedAtMs":1700000000123,"deleted":false,"pending":true})"));

    WishlistItem w;
    // Quotes and a comma would break the text if they were not escaped. Parsing it and comparing
    // with toJson also shows that the two JSON forms carry the same data.
    w.title = QStringLiteral("a \"quoted\", text");
    const QJsonObject parsed = QJsonDocument::fromJson(w.toJsonText().toUtf8()).object();
    EXPECT_EQ(parsed, w.toJson());
    EXPECT_EQ(parsed.keys().size(), 12);
}

TEST(RecordsTest, EqualityAndHashCoverEveryField)
{
    const Expense a = sampleExpense();
    Expense b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Changes one field at the very end of the record, which both the comparison and the hash have
    // to take in.
    b.pending = false;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    b = a;
    // A null QString inside the optional still counts as a value, unlike std::nullopt.
    b.recurrenceUntil = QString();
    EXPECT_NE(a, b); // present-but-empty differs from absent
    // The order of fields matters to the hash, not just their multiset.
    KeyValue x{QStringLiteral("a"), QStringLiteral("b")};
    KeyValue y{QStringLiteral("b"), QStringLiteral("a")};
    EXPECT_NE(qHash(x), qHash(y));
}

TEST(RecordsTest, CompanionTextShowsAbsentFieldsAndRowId)
{
    ExpensesCompanion c;
    c.id = QStringLiteral("e1");
    // Assigning an empty optional makes the field present with the value null. The text shows it
    // as Value(null), while untouched fields read Value.absent().
    c.tagId = std::optional<QString>();
    c.amountMinor = std::int64_t(5);
    EXPECT_EQ(c.toString(),
        QStringLiteral("ExpensesCompanion(id: Value(e1), title: Value.absent(), "
                       "note: Value.absent(), amountMinor: Value(5), currency: Value.absent(), "
                       "tagId: Value(null), spentOn: Value.absent(), recurrence: Value.absent(), "
                       "recurrenceUntil: Value.absent(), updatedAtMs: Value.absent(), "
                       "deleted: Value.absent(), pending: Value.absent(), rowid: Value.absent())"));
    EXPECT_EQ(KeyValuesCompanion::insert(QStringLiteral("k"), QStringLiteral("v")).toString(),
        QStringLiteral(
            "KeyValuesCompanion(key: Value(k), value: Value(v), rowid: Value.absent())"));
}

TEST(RecordsTest, ColumnsArePresentFieldsBySqlNameInColumnOrder)
{
    WishlistItemsCompanion c;
    // The fields are set in a different order from the columns, and the result still has to come
    // out in column order.
    c.pending = false;
    c.plannedOn = std::optional<QString>();
    c.id = QStringLiteral("w");
    c.amountMinor = std::int64_t(7);
    // A present null becomes std::monostate and a bool becomes an integer, so false is 0. Fields
    // never set yield no entry, which keeps them apart from fields set to null.
    const ColumnValues want{
        {"id", QStringLiteral("w")},
        {"amount_minor", std::int64_t(7)},
        {"planned_on", std::monostate{}},
        {"pending", std::int64_t(0)},
    };
    EXPECT_EQ(c.toColumns(), want);
    EXPECT_TRUE(TagsCompanion().toColumns().empty());
}

TEST(RecordsTest, CopyWithStampsTimeAndPendingOnly)
{
    ExpensesCompanion c;
    c.id = QStringLiteral("e");
    // Starts from 0 and false, so the checks show that copyWith overwrites values already present
    // and does not merely fill in absent ones.
    c.updatedAtMs = std::int64_t(0);
    c.pending = false;
    const ExpensesCompanion s = c.copyWith(123);
    EXPECT_EQ(s.updatedAtMs.value(), 123);
    EXPECT_TRUE(s.pending.present());
    EXPECT_TRUE(s.pending.value());
    // A field that was absent stays absent in the copy.
    EXPECT_FALSE(s.deleted.present());
    EXPECT_EQ(s.id.value(), QStringLiteral("e"));
    // Putting back the two stamped fields must restore equality with c, which proves that no other
    // field changed and that c itself was left alone.
    ExpensesCompanion back = s;
    back.updatedAtMs = c.updatedAtMs;
    back.pending = c.pending;
    EXPECT_EQ(back, c);

    WishlistItemsCompanion w;
    w.purchased = true;
    const WishlistItemsCompanion sw = w.copyWith(5);
    EXPECT_EQ(sw.updatedAtMs.value(), 5);
    EXPECT_TRUE(sw.pending.value());
    EXPECT_TRUE(sw.purchased.value());
}

// A change set that must be refused, with the text its error has to contain.
struct MissingCase {
    const char* name;
    std::function<void()> check;
    const char* message;
};

TEST(RecordsTest, IntegrityCheckNamesEveryMissingField)
{
    ExpensesCompanion partial;
    // With id and currency given, four of the six required fields remain, and the message lists
    // them in field order.
    partial.id = QStringLiteral("x");
    partial.currency = QStringLiteral("RUB");
    const MissingCase cases[] = {
        {"empty tag", [] { TagsCompanion().checkInsert(); },
            "missing required fields id, name, color, updatedAtMs"},
        {"empty expense", [] { ExpensesCompanion().checkInsert(); },
            "missing required fields id, title, amountMinor, currency, spentOn, updatedAtMs"},
        {"partial expense", [&] { partial.checkInsert(); },
            "missing required fields title, amountMinor, spentOn, updatedAtMs"},
        {"empty wish", [] { WishlistItemsCompanion().checkInsert(); },
            "missing required fields id, title, amountMinor, currency, updatedAtMs"},
        {"key only",
            [] {
                KeyValuesCompanion c;
                // Only value is missing here, and the message then says field in the singular.
                c.key = QStringLiteral("k");
                c.checkInsert();
            },
            "missing required field value"},
    };
    for (const MissingCase& c : cases) {
        try {
            c.check();
            // Reached only when checkInsert did not throw; an exception of another type leaves the
            // loop and fails the test.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const IntegrityError& e) {
            // Looks for a part of the message, so any words around the list are free to differ.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
    // A null QString still counts as given: the check asks whether a field is present, not whether
    // its text is empty.
    EXPECT_NO_THROW(KeyValuesCompanion::insert(QStringLiteral("k"), QString()).checkInsert());
}

class RowTest : public test::TempDirTest { };

TEST_F(RowTest, RecordsReadByColumnNameWithOrWithoutPrefix)
{
    SqlConnection c(path(QStringLiteral("rows.sqlite")));
    // Columns in an unusual order and under a table prefix, as a join would alias them.
    auto s = c.prepare(R"(SELECT 'v' AS "k.value", 'key' AS "k.key", 1 AS "other")");
    ASSERT_TRUE(s.step());
    // With the prefix k the record looks up k.key and k.value. The additional column does not
    // disturb it, nor does value coming before key.
    const KeyValue kv = KeyValue::fromRow(s.row().withPrefix("k"));
    EXPECT_EQ(kv, (KeyValue{QStringLiteral("key"), QStringLiteral("v")}));
    EXPECT_THROW(KeyValue::fromRow(s.row()), StoreError); // no unprefixed columns

    // Every column of a tag is there and only name is NULL, so an error that mentions name can
    // come from nothing else. NULL in a required field is refused, not turned into an empty
    // string.
    auto t = c.prepare(R"(SELECT 't' AS id, NULL AS name, '#000000' AS color, '' AS icon,)"
                       R"( 0 AS sort_order, 1 AS updated_at_ms, 0 AS deleted, 1 AS pending)");
    ASSERT_TRUE(t.step());
    try {
        Tag::fromRow(t.row());
        ADD_FAILURE() << "NULL name accepted";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("name"), std::string::npos) << e.what();
    }
}

TEST_F(RowTest, TwoReadsOfOneRowAreEqualWithEqualHashes)
{
    SqlConnection c(path(QStringLiteral("rows.sqlite")));
    auto s = c.prepare(R"(SELECT 'w' AS id, 'T' AS title, '' AS note, 5 AS amount_minor,)"
                       R"( 'USD' AS currency, 1 AS priority, NULL AS tag_id,)"
                       R"( '2025-01-02' AS planned_on, 1 AS purchased, 9 AS updated_at_ms,)"
                       R"( 0 AS deleted, 0 AS pending)");
    ASSERT_TRUE(s.step());
    const WishlistItem a = WishlistItem::fromRow(s.row());
    // Read again without another step: reading a record does not use up the current row.
    const WishlistItem b = WishlistItem::fromRow(s.row());
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(a.plannedOn, QStringLiteral("2025-01-02"));
    // NULL in an optional column becomes nullopt, and the integers 1 and 0 become true and false
    // below.
    EXPECT_EQ(a.tagId, std::nullopt);
    EXPECT_TRUE(a.purchased);
    EXPECT_FALSE(a.pending);
}

} // namespace
} // namespace dravik
