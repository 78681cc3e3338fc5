/*
 * Condenses recent expenses into a few ready-made entries. The provider reads the rows once,
 * without following later changes, and passes them to a grouping function that keeps no state
 * between calls.
 */
#include "core/providers/suggestions.h"

#include "core/providers/store_nodes.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace dravik {

QString ExpenseSuggestion::toString() const
{
    // All four values go into one arg call, so a title that itself contains "%2" is left as typed.
    return QStringLiteral("ExpenseSuggestion(title: %1, amountMinor: %2, currency: %3, tagId: %4)")
        .arg(
            title, QString::number(amountMinor), currency, tagId ? *tagId : QStringLiteral("null"));
}

QList<ExpenseSuggestion> groupSuggestions(const QList<Expense>& recent)
{
    struct Group {
        // Points into `recent`, so a group is valid only while that list lives; the result copies
        // the fields out.
        const Expense* latest;
        int count;
    };
    std::vector<Group> groups;
    // Holds positions, not pointers, because `groups` may reallocate as it grows.
    QHash<QString, std::size_t> index;
    const QString untitled = QStringLiteral("—");
    for (const Expense& e : recent) {
        const QString key = e.title.trimmed().toLower();
        if (key.isEmpty() || key == untitled)
            continue;
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, groups.size());
            // The first expense met stands for its group, which is why the input must come newest
            // first.
            groups.push_back({&e, 1});
        } else {
            ++groups[*it].count;
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.latest->updatedAtMs > b.latest->updatedAtMs;
    });

    QList<ExpenseSuggestion> out;
    for (const Group& g : groups) {
        if (out.size() == maxSuggestions)
            break;
        out.push_back(
            {g.latest->title, g.latest->amountMinor, g.latest->currency, g.latest->tagId});
    }
    return out;
}

const FutureProvider<QList<ExpenseSuggestion>> suggestionsProvider(
    "suggestionsProvider",
    [](Ref ref) -> QCoro::Task<QList<ExpenseSuggestion>> {
        auto db = ref.watch(dbProvider);
        const QList<Expense> recent = co_await db->recentExpensesOnce();
        co_return groupSuggestions(recent);
    },
    Lifetime::autoDispose);

} // namespace dravik
