#pragma once

#include "core/db/records.h"
#include "core/state/state.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace dravik {

// A one-click entry offered by the quick-add sheet: the latest expense of a title that is
// noted often.
struct ExpenseSuggestion {
    QString title;
    std::int64_t amountMinor = 0;
    QString currency;
    std::optional<QString> tagId;

    bool operator==(const ExpenseSuggestion&) const = default;
    QString toString() const;
};

// At most this many suggestions are offered.
inline constexpr int maxSuggestions = 6;

// Groups `recent` (newest change first) by trimmed, lower-cased title, leaving out empty
// titles and "—"; the most frequent groups first, ties by their latest change; one
// suggestion per group from its latest expense.
QList<ExpenseSuggestion> groupSuggestions(const QList<Expense>& recent);

// Computed afresh each time the quick-add sheet watches it; gone when nothing does.
extern const FutureProvider<QList<ExpenseSuggestion>> suggestionsProvider;

} // namespace dravik
