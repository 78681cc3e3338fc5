#pragma once

// Finding expenses, regular payments' rules and plans by text and filters. There is no index
// for it in the store (the schema keeps none beyond the keys): what is compared of every
// expense is held in memory beside the connection (search_cache.h), read once in slices and
// kept exact under every write; the expenses are matched there in slices on the store's
// worker, each slice's finds handed to the UI thread as soon as it is done, and a newer
// search stops an older one between two slices.

#include "core/db/records.h"
#include "core/db/watch_query.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace dravik {

// What the person asks for; empty parts ask for nothing.
struct SearchQuery {
    // Words as typed; each must occur in the title, the note or the tag's name.
    QString text;
    // "RUB", "USD" or empty for both.
    QString currency;
    // Any of these tags; empty for any tag or none.
    QStringList tagIds;
    // Day keys, both included; empty for an open end. Ordinary expenses only: a rule's day
    // is its first occurrence, a plan's an intention.
    QString fromDay;
    QString toDay;
    // Minor units, both included.
    std::optional<std::int64_t> minMinor;
    std::optional<std::int64_t> maxMinor;

    // Nothing typed and no filter set.
    bool isEmpty() const;
    bool operator==(const SearchQuery&) const = default;
};

// The form compared: case folded in every script, "ё" read as "е".
QString searchFold(const QString& text);

// The rules of a match, with the query folded once and the tags' folded names.
class SearchMatcher {
public:
    SearchMatcher(const SearchQuery& query, const QHash<QString, QString>& tagNames);

    bool expense(const Expense& e) const;
    bool plan(const WishlistItem& item) const;
    // The text rule alone, for a row whose filters the SQL has already applied.
    bool text(const QString& title, const QString& note, const std::optional<QString>& tagId) const;
    // The words asked for, folded.
    const QStringList& words() const { return words_; }
    // The live tags' names, folded, by id.
    const QHash<QString, QString>& tagNames() const { return tagNames_; }

private:
    bool common(
        const QString& currency, std::int64_t amount, const std::optional<QString>& tagId) const;

    SearchQuery query_;
    QStringList words_;
    QSet<QString> tags_;
    // Folded, by tag id.
    QHash<QString, QString> tagNames_;
};

// One slice's finds.
struct SearchFinds {
    // The ordinary expenses found, counted and summed by currency code (first seen first).
    qsizetype count = 0;
    std::vector<std::pair<QString, std::int64_t>> totals;
    // Of those, the newest (see kSearchListed), read whole, in table order.
    QList<Expense> expenses;
    QList<Expense> rules; // templates of regular payments
    QList<WishlistItem> plans;
};

// Ordinary expenses each slice hands on whole, at least: its newest, and every other one of
// the last one's day, so that the newest of all slices are among them.
inline constexpr int kSearchListed = 200;

// Which search is current: a search runs while its number is the latest.
using SearchGeneration = std::shared_ptr<std::atomic<std::uint64_t>>;

namespace detail {

// Hands the finds to `found` on the UI thread, slice by slice (the plans and rules come with
// the first), and returns true once the whole table is read, false when the generation moved
// past `mine` first. Rows written meanwhile may be read as before or after the write; the
// caller runs the search again after every write.
QCoro::Task<bool> searchStore(std::shared_ptr<StoreCore> core, SearchQuery query,
    SearchGeneration generation, std::uint64_t mine, std::function<void(const SearchFinds&)> found);

// Reads what the search compares into memory, in slices, ahead of the first search (which
// would read it otherwise).
QCoro::Task<> prepareSearch(std::shared_ptr<StoreCore> core);
// Drops that copy (its memory goes back to the system); the next search reads it again.
std::function<void(SqlConnection&)> releaseSearchJob();
QCoro::Task<> releaseSearch(std::shared_ptr<StoreCore> core);
QCoro::Task<std::size_t> searchRowsHeld(std::shared_ptr<StoreCore> core);

} // namespace detail

} // namespace dravik
