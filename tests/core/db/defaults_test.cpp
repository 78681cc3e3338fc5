/*
 * Checks what the schema itself supplies and refuses: column defaults, the CHECK on boolean
 * columns and NOT NULL. Rows go in through raw SQL, or through a companion with fields left unset,
 * and are read back with the store's own queries, so the stored value and its mapping to the
 * struct are tested together. A refused statement has to surface as StoreError.
 */
#include "store_fixture.h"

namespace dravik {
namespace {

using test::await;

class DefaultsTest : public test::StoreTest { };

TEST_F(DefaultsTest, MinimalExpenseTakesColumnDefaults)
{
    exec("INSERT INTO expenses (id, title, amount_minor, currency, spent_on, updated_at_ms)"
         " VALUES ('e1', 'Coffee', 25000, 'RUB', '2025-03-01', 42)");
    const auto rows = await(db->expensesByIdsOnce({QStringLiteral("e1")}));
    ASSERT_EQ(rows.size(), 1);
    Expense want;
    want.id = QStringLiteral("e1");
    want.title = QStringLiteral("Coffee");
    want.note = QString();
    want.amountMinor = 25000;
    want.currency = QStringLiteral("RUB");
    want.spentOn = QStringLiteral("2025-03-01");
    want.recurrence = QStringLiteral("none");
    want.updatedAtMs = 42;
    want.deleted = false;
    // The INSERT does not mention pending, so true comes from the column default and not from the
    // stamping an upsert does.
    want.pending = true;
    EXPECT_EQ(rows[0], want) << rows[0].toString().toStdString();
    EXPECT_TRUE(rows[0].note.isEmpty());
}

TEST_F(DefaultsTest, WishlistItemWithoutPriorityTakesTwoAndNotPurchased)
{
    // priority, purchased, tagId and plannedOn stay unset, so the values read back are not the
    // caller's.
    WishlistItemsCompanion c;
    c.id = QStringLiteral("w1");
    c.title = QStringLiteral("Bike");
    c.amountMinor = std::int64_t(100);
    c.currency = QStringLiteral("USD");
    c.updatedAtMs = std::int64_t(1);
    await(db->upsertWishlistItem(c));
    const auto rows = await(db->pendingWishlist());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].priority, 2);
    EXPECT_FALSE(rows[0].purchased);
    EXPECT_FALSE(rows[0].deleted);
    EXPECT_EQ(rows[0].tagId, std::nullopt);
    EXPECT_EQ(rows[0].plannedOn, std::nullopt);
}

TEST_F(DefaultsTest, BooleanColumnsRefuseOtherValues)
{
    // Each statement puts 2 or -1 into one boolean column and ordinary values into the others.
    const char* cases[] = {
        "INSERT INTO tags (id, name, color, updated_at_ms, deleted) VALUES ('t', 'n', '#000000', "
        "1, 2)",
        "INSERT INTO tags (id, name, color, updated_at_ms, pending) VALUES ('t', 'n', '#000000', "
        "1, 2)",
        "INSERT INTO expenses (id, title, amount_minor, currency, spent_on, updated_at_ms, deleted)"
        " VALUES ('e', 't', 1, 'RUB', '2025-01-01', 1, 2)",
        "INSERT INTO expenses (id, title, amount_minor, currency, spent_on, updated_at_ms, pending)"
        " VALUES ('e', 't', 1, 'RUB', '2025-01-01', 1, 2)",
        "INSERT INTO wishlist_items (id, title, amount_minor, currency, updated_at_ms, purchased)"
        " VALUES ('w', 't', 1, 'RUB', 1, 2)",
        "INSERT INTO wishlist_items (id, title, amount_minor, currency, updated_at_ms, deleted)"
        " VALUES ('w', 't', 1, 'RUB', 1, -1)",
    };
    for (const char* sql : cases) {
        try {
            exec(sql);
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const StoreError& e) {
            // Catching StoreError alone would prove little: a NOT NULL failure raises it too, so
            // the message has to name the CHECK.
            EXPECT_NE(std::string(e.what()).find("CHECK"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(await(db->pendingTags()).isEmpty());
    EXPECT_TRUE(await(db->pendingExpenses()).isEmpty());
}

TEST_F(DefaultsTest, NullInNotNullColumnFails)
{
    EXPECT_THROW(exec("INSERT INTO key_values (key, value) VALUES ('k', NULL)"), StoreError);
}

} // namespace
} // namespace dravik
