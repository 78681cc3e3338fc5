/*
 * Checks the readers that turn one received JSON row into column values: which members may be
 * missing, what replaces them, how numbers become 64-bit integers and which input is refused with
 * ResponseFormatError. The first tests use hand-written rows. The last one walks the shared rule
 * tables instead, building a full row from goodValue, reading it through readAs and then removing
 * or lengthening one member at a time, with sqlOf and fallbackOf giving the expected values.
 */
#include "core/sync/sync_errors.h"
#include "core/sync/sync_rows.h"
#include "qstring_printer.h"

#include <dravik/protocol/rows.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <map>

#include <gtest/gtest.h>

using namespace dravik;

namespace {

// Text that does not parse yields an empty object, not an error. Rows meant to be refused must
// therefore be well-formed JSON, or they would fail for lack of members instead of the reason
// under test.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

TEST(SyncRows, ExpenseDefaultsFillAbsentAndNullMembers)
{
    // note and tag_id are null while recurrence is absent, and both forms lead to the fallback.
    // The unknown member is ignored, so a newer server may add members.
    const auto c = readExpenseRow(json(R"({"id":"e","title":"T","amount_minor":100,
        "currency":"RUB","spent_on":"2026-01-02","updated_at_ms":5,"note":null,"tag_id":null,
        "unknown":{"x":1}})"));
    EXPECT_EQ(c.id.value(), "e");
    EXPECT_EQ(c.note.value(), "");
    EXPECT_EQ(c.tagId.value(), std::nullopt);
    EXPECT_EQ(c.recurrence.value(), "none");
    EXPECT_EQ(c.recurrenceUntil.value(), std::nullopt);
    EXPECT_FALSE(c.deleted.value());
    // Not taken from the JSON: a row that came from the server has nothing left to push.
    EXPECT_FALSE(c.pending.value());
    EXPECT_EQ(c.updatedAtMs.value(), 5);
}

// What an older or another device may hold comes in exactly as written: money reads every
// code but "USD" as roubles and the projection every other recurrence as monthly, but the
// row keeps its own text, so it travels on unchanged.
TEST(SyncRows, OtherCurrenciesAndRecurrencesAreKeptAsWritten)
{
    const auto c = readExpenseRow(json(R"({"id":"old_row-1","title":"T","amount_minor":1250.0,
        "currency":"EUR","spent_on":"2026-01-02","recurrence":"daily","updated_at_ms":1.7e12})"));
    EXPECT_EQ(c.currency.value(), "EUR");
    EXPECT_EQ(c.recurrence.value(), "daily");
    // Whole numbers written as 1250.0 or 1.7e12 are accepted as integers.
    EXPECT_EQ(c.amountMinor.value(), 1250);
    EXPECT_EQ(c.updatedAtMs.value(), 1'700'000'000'000);
    const auto w = readWishlistRow(json(R"({"id":"w","title":"T","amount_minor":1,
        "currency":"gbp","updated_at_ms":5})"));
    EXPECT_EQ(w.currency.value(), "gbp");
}

TEST(SyncRows, WishlistAndTagDefaults)
{
    const auto w = readWishlistRow(json(R"({"id":"w","title":"T","amount_minor":1,
        "currency":"USD","updated_at_ms":5})"));
    // Priority falls back to 2, not to 0 like the tag's sort order.
    EXPECT_EQ(w.priority.value(), 2);
    EXPECT_EQ(w.plannedOn.value(), std::nullopt);
    EXPECT_FALSE(w.purchased.value());
    const auto t = readTagRow(json(R"({"id":"t","name":"N","color":"#fff","updated_at_ms":5,
        "deleted":true})"));
    EXPECT_EQ(t.icon.value(), "");
    EXPECT_EQ(t.sortOrder.value(), 0);
    EXPECT_TRUE(t.deleted.value());
    EXPECT_FALSE(t.pending.value());
}

TEST(SyncRows, NumbersKeepSixtyFourBitsAndTruncateFractions)
{
    struct Case {
        const char* number;
        std::int64_t value;
    };
    // The first three values are beyond what a double holds exactly or at the ends of the 64-bit
    // range. Fractions are cut toward zero, so -2.7 gives -2 and not -3. The minimum comes from
    // numeric_limits because C++ reads its literal as a minus applied to a number too large for
    // the type.
    const Case cases[] = {
        {"9007199254740993", 9007199254740993},
        {"9223372036854775807", 9223372036854775807},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"1700000000123.9", 1700000000123},
        {"-2.7", -2},
        {"1e3", 1000},
        {"0.5", 0},
    };
    for (const Case& c : cases) {
        // The sort order takes any 64-bit value (a change time must not be negative).
        const QByteArray row
            = QByteArray(R"({"id":"t","name":"N","color":"c","updated_at_ms":1,"sort_order":)")
            + c.number + "}";
        EXPECT_EQ(readTagRow(QJsonDocument::fromJson(row).object()).sortOrder.value(), c.value)
            << c.number;
        // Zero is included, so 0.5 is accepted as a time and becomes 0.
        if (c.value >= 0) {
            const QByteArray stamped
                = QByteArray(R"({"id":"t","name":"N","color":"c","updated_at_ms":)") + c.number
                + "}";
            EXPECT_EQ(
                readTagRow(QJsonDocument::fromJson(stamped).object()).updatedAtMs.value(), c.value)
                << c.number;
        }
    }
    // Beyond the 64-bit range a number is refused, not clamped to the largest value.
    EXPECT_THROW(readTagRow(json(R"({"id":"t","name":"N","color":"c","updated_at_ms":1e30})")),
        ResponseFormatError);
}

TEST(SyncRows, MissingOrMistypedMembersAreErrors)
{
    // A required member may be neither absent nor null. For optional ones null is fine but another
    // type is not: 0 does not pass for false, nor false for a text.
    const char* rows[] = {
        R"({"title":"T","amount_minor":1,"currency":"RUB","spent_on":"d","updated_at_ms":1})",
        R"({"id":1,"title":"T","amount_minor":1,"currency":"RUB","spent_on":"d","updated_at_ms":1})",
        R"({"id":"e","title":"T","amount_minor":"1","currency":"RUB","spent_on":"d","updated_at_ms":1})",
        R"({"id":"e","title":"T","amount_minor":1,"currency":"RUB","spent_on":"d"})",
        R"({"id":"e","title":"T","amount_minor":1,"currency":"RUB","spent_on":null,"updated_at_ms":1})",
        R"({"id":"e","title":"T","amount_minor":1,"currency":"RUB","spent_on":"d","updated_at_ms":1,"deleted":0})",
        R"({"id":"e","title":"T","amount_minor":1,"currency":"RUB","spent_on":"d","updated_at_ms":1,"tag_id":3})",
        R"({"id":"e","title":"T","amount_minor":1,"currency":"RUB","spent_on":"d","updated_at_ms":1,"note":false})",
    };
    for (const char* row : rows)
        EXPECT_THROW(readExpenseRow(json(row)), ResponseFormatError) << row;
    EXPECT_THROW(readExpenseRow(QJsonValue(3)), ResponseFormatError);
    // A stamp read also needs an object, even though it looks at just two members.
    EXPECT_THROW(readRowStamp(QJsonValue("x"), "expenses"), ResponseFormatError);
}

TEST(SyncRows, StampReadsOnlyIdAndTime)
{
    // The numeric title would fail a full read. Reading the stamp alone lets the sync decide who
    // wins before it judges the rest of the row.
    const RowStamp s = readRowStamp(json(R"({"id":"x","updated_at_ms":12.9,"title":5})"), "tags");
    EXPECT_EQ(s.id, "x");
    EXPECT_EQ(s.updatedAtMs, 12);
}

namespace {

// A value each rule takes, other than any fallback.
QJsonValue goodValue(dravik::protocol::Rule rule)
{
    using dravik::protocol::Rule;
    // Values must differ from the fallbacks, or a reader that ignored a member would pass
    // unnoticed: priority gives 3 because 2 is its fallback. There is no default label, so
    // compilers can warn when a rule is added.
    switch (rule) {
    case Rule::id:
        return QStringLiteral("row-1");
    case Rule::text:
        return QStringLiteral("words");
    case Rule::currency:
        return QStringLiteral("EUR");
    case Rule::nullableId:
        return QStringLiteral("tag_1");
    case Rule::dayKey:
    case Rule::nullableDayKey:
        return QStringLiteral("2024-02-29");
    case Rule::integer:
        return 5;
    case Rule::priority:
        return 3;
    case Rule::boolean:
        return true;
    case Rule::stamp:
        // Stamps take the 100 returned after the switch.
        break;
    }
    return 100;
}

// Expects a boolean, string or number, the kinds goodValue returns; anything else would end up as
// an integer.
SqlValue sqlOf(const QJsonValue& v)
{
    if (v.isBool())
        return toSqlValue(v.toBool());
    if (v.isString())
        return v.toString();
    return std::int64_t(v.toInteger());
}

// Meant for optional members; for a required one the result has no meaning.
SqlValue fallbackOf(const dravik::protocol::MemberRule& m)
{
    using dravik::protocol::Rule;
    switch (m.rule) {
    case Rule::text:
        return QString::fromLatin1(m.textFallback);
    case Rule::nullableId:
    case Rule::nullableDayKey:
        // The empty alternative stands for SQL NULL.
        return std::monostate{};
    default:
        // Covers booleans and priority too, since booleans are stored as integers.
        return std::int64_t(m.integerFallback);
    }
}

// The row as the app reads it, by column: a member's column has the member's name.
std::map<std::string, SqlValue> readAs(std::size_t table, const QJsonObject& row)
{
    // The index follows the order of kSyncedTables: tags, expenses, then wishlist. Reordering or
    // extending that list means changing this choice as well.
    const ColumnValues columns = table == 0 ? readTagRow(QJsonValue(row)).toColumns()
        : table == 1                        ? readExpenseRow(QJsonValue(row)).toColumns()
                                            : readWishlistRow(QJsonValue(row)).toColumns();
    std::map<std::string, SqlValue> out;
    for (const ColumnValue& c : columns)
        out[std::string(c.column)] = c.value;
    return out;
}

} // namespace

// The app's readers keep the rules both programs share: what is required, the fallbacks of
// the rest, and the longest texts.
TEST(SyncRows, TheReadersFollowTheSharedRulesOfEveryMember)
{
    for (std::size_t t = 0; t < std::size(protocol::kSyncedTables); ++t) {
        const protocol::SyncedTable& table = protocol::kSyncedTables[t];
        // Failures then name the table and member, which the loops would otherwise hide.
        SCOPED_TRACE(table.name);
        QJsonObject full;
        for (const protocol::MemberRule& m : table.members)
            full.insert(QLatin1String(m.name), goodValue(m.rule));
        const std::map<std::string, SqlValue> read = readAs(t, full);
        for (const protocol::MemberRule& m : table.members) {
            SCOPED_TRACE(m.name);
            EXPECT_EQ(read.at(m.name), sqlOf(goodValue(m.rule)));
            // A fresh copy each time, so exactly one member is missing from an otherwise good row.
            QJsonObject without = full;
            without.remove(QLatin1String(m.name));
            if (m.required)
                EXPECT_THROW(readAs(t, without), ResponseFormatError);
            else
                EXPECT_EQ(readAs(t, without).at(m.name), fallbackOf(m));
            if (m.rule == protocol::Rule::text) {
                QJsonObject longest = full;
                // This letter is one UTF-16 unit but two bytes in UTF-8, so a limit counted in
                // bytes would refuse the text of exactly maxChars letters. One letter more must be
                // refused.
                longest.insert(QLatin1String(m.name), QString(qsizetype(m.maxChars), u'я'));
                EXPECT_NO_THROW(readAs(t, longest));
                longest.insert(QLatin1String(m.name), QString(qsizetype(m.maxChars) + 1, u'я'));
                EXPECT_THROW(readAs(t, longest), ResponseFormatError);
            }
        }
    }
}
