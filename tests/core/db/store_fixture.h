/*
 * Gives store tests a database of their own for each test, with time that moves only when a test
 * moves it. SetUp opens the store on the clock that advance() shifts, and TearDown closes it. The
 * row builders return companions for a test to write, and the ids() overloads reduce query results
 * to id lists that keep the row order, so one comparison checks both content and sorting.
 */
#pragma once

#include "core/db/database.h"
#include "core/utils/fake_clock.h"
#include "support/async.h"
#include "support/temp_dir.h"

#include <memory>

namespace dravik::test {

// A store on a fresh file in a temporary folder, with a fake clock standing at kStartMs.
class StoreTest : public TempDirTest {
protected:
    static constexpr std::int64_t kStartMs = 1'760'000'000'000;

    void SetUp() override
    {
        TempDirTest::SetUp();
        db = std::make_unique<AppDatabase>(
            path(QString::fromLatin1(AppDatabase::kFileName)), clock_);
    }
    void TearDown() override { db.reset(); }

    void advance(std::int64_t ms) { clock_.setNowMs(clock_.nowMs() + ms); }

    static ExpensesCompanion expense(const QString& id, const QString& spentOn,
        std::int64_t amountMinor = 100, const QString& recurrence = QString())
    {
        ExpensesCompanion c;
        c.id = id;
        c.title = QStringLiteral("Title ") + id;
        c.amountMinor = amountMinor;
        c.currency = QStringLiteral("RUB");
        c.spentOn = spentOn;
        // An empty argument leaves the field unset rather than setting it to an empty text.
        if (!recurrence.isEmpty())
            c.recurrence = recurrence;
        c.updatedAtMs = std::int64_t(0);
        return c;
    }

    static WishlistItemsCompanion wish(const QString& id, std::int64_t priority, bool purchased)
    {
        WishlistItemsCompanion c;
        c.id = id;
        c.title = QStringLiteral("Wish ") + id;
        c.amountMinor = std::int64_t(5000);
        c.currency = QStringLiteral("USD");
        c.priority = priority;
        c.purchased = purchased;
        c.updatedAtMs = std::int64_t(0);
        return c;
    }

    // Runs raw SQL on the store's connection, as one transaction touching `touched`.
    void exec(const char* sql, TableSet touched = {})
    {
        // The lambda owns a copy of the text, so it does not depend on the caller's pointer.
        std::string text(sql);
        await(db->transaction([text](SqlConnection& c) { c.execute(text); }, touched));
    }

    static QStringList ids(const QList<Expense>& rows)
    {
        QStringList out;
        for (const Expense& e : rows)
            out << e.id;
        return out;
    }
    static QStringList ids(const QList<WishlistItem>& rows)
    {
        QStringList out;
        for (const WishlistItem& w : rows)
            out << w.id;
        return out;
    }

    // Declared before db, so it is destroyed after the store that was given it. The start value is
    // in microseconds, hence the factor 1000.
    FakeClock clock_{kStartMs * 1000};
    std::unique_ptr<AppDatabase> db;
};

} // namespace dravik::test
