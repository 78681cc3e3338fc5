#include "core/sync/sync_errors.h"
#include "core/sync/sync_rows.h"
#include "qstring_printer.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace dravik;

namespace {

QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

TEST(SyncRows, ExpenseDefaultsFillAbsentAndNullMembers)
{
    const auto c = readExpenseRow(json(R"({"id":"e","title":"T","amount_minor":100,
        "currency":"RUB","spent_on":"2026-01-02","updated_at_ms":5,"note":null,"tag_id":null,
        "unknown":{"x":1}})"));
    EXPECT_EQ(c.id.value(), "e");
    EXPECT_EQ(c.note.value(), "");
    EXPECT_EQ(c.tagId.value(), std::nullopt);
    EXPECT_EQ(c.recurrence.value(), "none");
    EXPECT_EQ(c.recurrenceUntil.value(), std::nullopt);
    EXPECT_FALSE(c.deleted.value());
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
        if (c.value >= 0) {
            const QByteArray stamped
                = QByteArray(R"({"id":"t","name":"N","color":"c","updated_at_ms":)") + c.number + "}";
            EXPECT_EQ(readTagRow(QJsonDocument::fromJson(stamped).object()).updatedAtMs.value(),
                c.value)
                << c.number;
        }
    }
    EXPECT_THROW(readTagRow(json(R"({"id":"t","name":"N","color":"c","updated_at_ms":1e30})")),
        ResponseFormatError);
}

TEST(SyncRows, MissingOrMistypedMembersAreErrors)
{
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
    EXPECT_THROW(readRowStamp(QJsonValue("x"), "expenses"), ResponseFormatError);
}

TEST(SyncRows, StampReadsOnlyIdAndTime)
{
    const RowStamp s = readRowStamp(json(R"({"id":"x","updated_at_ms":12.9,"title":5})"), "tags");
    EXPECT_EQ(s.id, "x");
    EXPECT_EQ(s.updatedAtMs, 12);
}
