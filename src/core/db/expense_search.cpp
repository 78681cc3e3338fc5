/*
 * Matches expenses, payment rules and plans against a query and hands the finds over piece by
 * piece. searchStore() posts one job that builds the matcher, matches the plans and refreshes the
 * in-memory copy, then one job per slice. Each slice returns the rowid window still to be matched,
 * and the next one starts from it until nothing is left. Expenses are matched in the cache, and
 * just the listed ones are then read whole from the table. The cache is reached through the
 * connection, inside jobs, and may change between two of them, so every slice refreshes it first.
 */
#include "core/db/expense_search.h"

#include "core/db/job.h"
#include "core/db/search_cache.h"
#include "core/db/select_rows.h"
#include "core/db/sql.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace dravik {

bool SearchQuery::isEmpty() const
{
    // The amounts are tested for being set, not for their value, so a minimum of 0 counts as a
    // filter, while text made of blanks alone does not.
    return text.trimmed().isEmpty() && currency.isEmpty() && tagIds.isEmpty() && fromDay.isEmpty()
        && toDay.isEmpty() && !minMinor && !maxMinor;
}

QString searchFold(const QString& text)
{
    QString out = text.toCaseFolded();
    // Both letters fold to lower case first, so one replacement covers "Ё" too.
    out.replace(QChar(0x0451), QChar(0x0435));
    return out;
}

SearchMatcher::SearchMatcher(const SearchQuery& query, const QHash<QString, QString>& tagNames)
    : query_(query)
    , words_(searchFold(query.text).split(QChar(' '), Qt::SkipEmptyParts))
    , tags_(query.tagIds.begin(), query.tagIds.end())
{
    for (auto it = tagNames.constBegin(); it != tagNames.constEnd(); ++it)
        tagNames_.insert(it.key(), searchFold(it.value()));
    // The split is on spaces alone, so a token may still have a tab at its ends or be nothing but
    // one. Trimming comes before the removal, which then drops what became empty.
    for (QString& w : words_)
        w = w.trimmed();
    words_.removeAll(QString());
}

bool SearchMatcher::text(
    const QString& title, const QString& note, const std::optional<QString>& tagId) const
{
    if (words_.isEmpty())
        return true;
    const QString t = searchFold(title);
    const QString n = note.isEmpty() ? QString() : searchFold(note);
    // A tag that is not among the live names gives an empty string, in which no word is found.
    const QString tag = tagId ? tagNames_.value(*tagId) : QString();
    // Words may be found in different fields: "taxi anna" matches the title "Taxi" with the note
    // "For Anna".
    for (const QString& w : words_)
        if (!t.contains(w) && !n.contains(w) && !tag.contains(w))
            return false;
    return true;
}

bool SearchMatcher::common(
    const QString& currency, std::int64_t amount, const std::optional<QString>& tagId) const
{
    if (!query_.currency.isEmpty() && currency != query_.currency)
        return false;
    if (query_.minMinor && amount < *query_.minMinor)
        return false;
    if (query_.maxMinor && amount > *query_.maxMinor)
        return false;
    // The chosen tags are alternatives, and an untagged row fails as soon as one is chosen.
    if (!tags_.isEmpty() && !(tagId && tags_.contains(*tagId)))
        return false;
    return true;
}

// searchSlice() does not call this but matches through the cache's compiled query, so a rule
// changed here has to be kept in step with that one.
bool SearchMatcher::expense(const Expense& e) const
{
    if (e.deleted || !common(e.currency, e.amountMinor, e.tagId))
        return false;
    if (e.recurrence == QLatin1String("none")) {
        // Days are compared as text, so the keys must sort in date order.
        if (!query_.fromDay.isEmpty() && e.spentOn < query_.fromDay)
            return false;
        if (!query_.toDay.isEmpty() && e.spentOn > query_.toDay)
            return false;
    }
    return text(e.title, e.note, e.tagId);
}

bool SearchMatcher::plan(const WishlistItem& item) const
{
    // Whether a plan is purchased is not looked at, so bought ones are found too.
    return !item.deleted && common(item.currency, item.amountMinor, item.tagId)
        && text(item.title, item.note, item.tagId);
}

namespace detail {

namespace {

// Rows read into memory per job on the first search (about 10 ms), and rows matched per job
// once held (about 5 ms): a write queued meanwhile waits that long, and the first finds come
// after one job.
constexpr int kReadSlice = 16'384;
constexpr std::size_t kMatchSlice = 262'144;

// Worked out once by the first job and then shared, read-only, by every slice of the same search.
struct Start {
    std::shared_ptr<const SearchMatcher> matcher;
    std::vector<std::pair<QString, QString>> tagNames; // folded, by id
    QList<WishlistItem> plans;
    // Everything is in memory already: the newest rows are matched first.
    bool downwards = false;
};

Start startSearch(SqlConnection& db, const SearchQuery& query)
{
    QHash<QString, QString> names;
    SqlStatement& tags = db.cached(R"(SELECT "id", "name" FROM "tags" WHERE "deleted" = 0)");
    while (tags.step()) {
        const SqlRow row = tags.row();
        names.insert(row.text("id"), row.text("name"));
    }
    tags.reset();
    Start out;
    out.matcher = std::make_shared<SearchMatcher>(query, names);
    for (auto it = out.matcher->tagNames().constBegin(); it != out.matcher->tagNames().constEnd();
         ++it)
        out.tagNames.emplace_back(it.key(), it.value());
    // Plans are few (a person's list), so one job reads them.
    SqlStatement& plans = db.cached(R"(SELECT * FROM "wishlist_items" WHERE "deleted" = 0)"
                                    R"( ORDER BY "purchased", "priority", "updated_at_ms" DESC)");
    while (plans.step()) {
        WishlistItem item = WishlistItem::fromRow(plans.row());
        if (out.matcher->plan(item))
            out.plans.append(std::move(item));
    }
    plans.reset();
    SearchCache& cache = SearchCache::of(db);
    cache.refresh(db);
    // Asked after refresh(), so that the direction rests on what the cache holds now.
    out.downwards = cache.complete();
    return out;
}

// Which rows are left to match: lo <= rowid < hi, the highest first when downwards.
struct Window {
    std::int64_t lo = 0;
    // Exclusive, so the largest value serves as "no upper end".
    std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    bool downwards = false;
};

// With stale set the job did no matching and the finds are empty; done means that no row of the
// window is left.
struct Slice {
    SearchFinds finds;
    Window left;
    bool done = false;
    bool stale = false;
};

// Rows by rowid, read whole, in the order given.
QList<Expense> rowsAt(SqlConnection& db, const std::vector<std::int64_t>& rowids)
{
    QList<Expense> out;
    out.reserve(qsizetype(rowids.size()));
    SqlStatement& st = db.cached(R"(SELECT * FROM "expenses" WHERE "rowid" = ?)");
    for (const std::int64_t rowid : rowids) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset. A rowid
        // whose row is gone yields nothing and is skipped, so the result may be shorter than the
        // input.
        st.reset();
        st.bindAll(rowid);
        if (st.step())
            out.append(Expense::fromRow(st.row()));
    }
    st.reset();
    return out;
}

Slice searchSlice(SqlConnection& db, const SearchQuery& query, const Start& start, Window left)
{
    SearchCache& cache = SearchCache::of(db);
    cache.refresh(db);
    // Dropped meanwhile (another connection wrote): what is left is read again upwards.
    if (left.downwards && !cache.complete())
        left.downwards = false;
    // Rows not yet in memory are read there first, a slice per job.
    if (!cache.complete() && !cache.holds(left.lo, left.hi))
        cache.extend(db, kReadSlice);
    // Compiled anew in each job, after the refresh and the read above, so that it belongs to the
    // cache as it is scanned now.
    const SearchCache::Compiled compiled
        = cache.compile(query, start.matcher->words(), start.tagNames);
    SearchCache::Finds finds;
    Slice out;
    out.left = left;
    // The edge replaces the bound the scan moved away from: at 5000, an upward scan leaves rowids
    // from 5000 on, a downward one those below 5000.
    const std::int64_t edge = cache.scan(compiled, left.lo, left.hi, !left.downwards, kMatchSlice,
        std::size_t(kSearchListed), finds);
    (left.downwards ? out.left.hi : out.left.lo) = edge;
    // Usually the whole table must be held before the search can end. A downward search that lost
    // the cache at hi = 5000 needs rows only up to 4999, since those above are matched already.
    const bool allHeld = cache.complete() || cache.heldUpTo() >= out.left.hi - 1;
    out.done = allHeld && !cache.holds(out.left.lo, out.left.hi);
    out.finds.count = qsizetype(finds.count);
    out.finds.totals = std::move(finds.totals);
    out.finds.expenses = rowsAt(db, finds.listed);
    out.finds.rules = rowsAt(db, finds.rules);
    return out;
}

} // namespace

// The parameters are taken by value because the coroutine outlives the call: references could
// dangle after the first suspension. An exception in a job is rethrown at its co_await and ends
// the search.
QCoro::Task<bool> searchStore(std::shared_ptr<StoreCore> core, SearchQuery query,
    SearchGeneration generation, std::uint64_t mine, std::function<void(const SearchFinds&)> found)
{
    const auto current = [generation, mine] { return generation->load() == mine; };
    if (!current())
        co_return false;
    std::function<Start(SqlConnection&)> begin
        = [query](SqlConnection& db) { return startSearch(db, query); };
    JobAwaiter<Start> starting(core, std::move(begin), Written());
    Start started = co_await starting;
    // Shared, so that each job's closure copies a pointer and not the list of plans.
    auto start = std::make_shared<const Start>(std::move(started));
    if (!current())
        co_return false;
    Window left;
    left.downwards = start->downwards;
    bool first = true;
    for (;;) {
        std::function<Slice(SqlConnection&)> job
            = [query, start, left, current](SqlConnection& db) {
                  // A newer search is queued behind: leave the worker to it.
                  if (!current())
                      return Slice{{}, left, false, true};
                  return searchSlice(db, query, *start, left);
              };
        JobAwaiter<Slice> reading(core, std::move(job), Written());
        Slice slice = co_await reading;
        // The job checks the number before matching; this second check catches a search that was
        // overtaken while the slice ran, whose finds are dropped.
        if (slice.stale || !current())
            co_return false;
        // The plans go out once, with the first slice, even if that slice found no expense.
        if (std::exchange(first, false))
            slice.finds.plans = start->plans;
        found(slice.finds);
        if (slice.done)
            co_return true;
        left = slice.left;
    }
}

// One slice per job lets queued writes run in between. The loop ends when extend() returns true.
QCoro::Task<> prepareSearch(std::shared_ptr<StoreCore> core)
{
    for (;;) {
        std::function<bool(SqlConnection&)> job = [](SqlConnection& db) {
            SearchCache& cache = SearchCache::of(db);
            cache.refresh(db);
            return cache.extend(db, kReadSlice);
        };
        JobAwaiter<bool> reading(core, std::move(job), Written());
        if (co_await reading)
            co_return;
    }
}

std::function<void(SqlConnection&)> releaseSearchJob()
{
    return [](SqlConnection& db) { SearchCache::of(db).release(); };
}

QCoro::Task<> releaseSearch(std::shared_ptr<StoreCore> core)
{
    // The core is moved in, and the awaiter lets go of it once the job is posted, so this
    // coroutine does not keep the store alive while it waits.
    JobAwaiter<void> releasing(std::move(core), releaseSearchJob(), Written());
    co_await releasing;
}

QCoro::Task<std::size_t> searchRowsHeld(std::shared_ptr<StoreCore> core)
{
    // Counts without a refresh, so the number is that of the cache as last left.
    std::function<std::size_t(SqlConnection&)> job
        = [](SqlConnection& db) { return SearchCache::of(db).size(); };
    JobAwaiter<std::size_t> counting(std::move(core), std::move(job), Written());
    co_return co_await counting;
}

} // namespace detail

} // namespace dravik
