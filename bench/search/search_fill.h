#pragma once

// The store the search benchmarks read: `rows` synced expenses over ten years (2016-2025), in
// both scripts; one in 40 a dentist's visit, one in 7 with a note, one in 5 in dollars, one
// in 997 a monthly rule, every one with a tag.

#include "core/db/database.h"
#include "core/db/sql.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace dravik::bench {

inline void fillSearchRows(SqlConnection& c, int rows)
{
    static const char* const kTitles[] = {"Coffee", "Такси", "Продукты", "Lunch with Anna",
        "Аптека", "Cinema", "Ёлочные игрушки", "Rent", "Бензин", "Books"};
    auto& e
        = c.cached(R"(INSERT INTO "expenses" ("id", "title", "note", "amount_minor", "currency",)"
                   R"( "tag_id", "spent_on", "recurrence", "updated_at_ms", "pending"))"
                   R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0))");
    const QDate start(2016, 1, 1);
    const int days = int(start.daysTo(QDate(2025, 12, 31))) + 1;
    for (int i = 0; i < rows; ++i) {
        e.reset();
        const QString title = i % 40 == 0 ? QStringLiteral("Стоматолог, пломба")
                                          : QString::fromUtf8(kTitles[i % 10]);
        e.bindAll(QStringLiteral("e-%1").arg(i), title,
            i % 7 == 0 ? QStringLiteral("заметка о покупке") : QString(),
            std::int64_t(100 + (i * 7919) % 500'000),
            i % 5 == 0 ? QStringLiteral("USD") : QStringLiteral("RUB"),
            QStringLiteral("7a000001-0000-4000-8000-00000000000%1").arg(i % 6 + 1),
            start.addDays(std::int64_t(i) * days / rows).toString(Qt::ISODate),
            i % 997 == 0 ? QStringLiteral("monthly") : QStringLiteral("none"),
            std::int64_t(1'600'000'000'000) + i);
        e.execute();
    }
}

} // namespace dravik::bench
