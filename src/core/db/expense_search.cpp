#include "core/db/expense_search.h"

#include "core/db/job.h"
#include "core/db/select_rows.h"
#include "core/db/sql.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace dravik {

bool SearchQuery::isEmpty() const
{
    return text.trimmed().isEmpty() && currency.isEmpty() && tagIds.isEmpty()
        && fromDay.isEmpty() && toDay.isEmpty() && !minMinor && !maxMinor;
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
    const QString tag = tagId ? tagNames_.value(*tagId) : QString();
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
    if (!tags_.isEmpty() && !(tagId && tags_.contains(*tagId)))
        return false;
    return true;
}

bool SearchMatcher::expense(const Expense& e) const
{
    if (e.deleted || !common(e.currency, e.amountMinor, e.tagId))
        return false;
    if (e.recurrence == QLatin1String("none")) {
        if (!query_.fromDay.isEmpty() && e.spentOn < query_.fromDay)
            return false;
        if (!query_.toDay.isEmpty() && e.spentOn > query_.toDay)
            return false;
    }
    return text(e.title, e.note, e.tagId);
}

bool SearchMatcher::plan(const WishlistItem& item) const
{
    return !item.deleted && common(item.currency, item.amountMinor, item.tagId)
        && text(item.title, item.note, item.tagId);
}

namespace detail {

namespace {

// About 10 ms of reading and matching at most: a write queued meanwhile waits that long, and
// the first results come after one slice.
constexpr std::int64_t kSearchSlice = 20'000;

struct Start {
    std::shared_ptr<const SearchMatcher> matcher;
    std::int64_t last = 0;
    QList<WishlistItem> plans;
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
    // Plans are few (a person's list), so one job reads them.
    SqlStatement& plans = db.cached(R"(SELECT * FROM "wishlist_items" WHERE "deleted" = 0)"
                                    R"( ORDER BY "purchased", "priority", "updated_at_ms" DESC)");
    while (plans.step()) {
        WishlistItem item = WishlistItem::fromRow(plans.row());
        if (out.matcher->plan(item))
            out.plans.append(std::move(item));
    }
    plans.reset();
    out.last = db.cached(R"(SELECT max("rowid") AS "last" FROM "expenses")")
                   .first([](const SqlRow& r) { return r.isNull("last") ? 0 : r.int64("last"); })
                   .value_or(0);
    return out;
}

struct Slice {
    SearchFinds finds;
    bool stale = false;
};

Slice searchSlice(SqlConnection& db, const SearchQuery& query, const SearchMatcher& matcher,
    std::int64_t after, std::int64_t upTo)
{
    Slice out;
    // The filters that SQL can apply go there, so that only candidates are decoded.
    SqlStatement& st = db.cached(R"(SELECT * FROM "expenses" WHERE "rowid" > ? AND "rowid" <= ?)"
                                 R"( AND "deleted" = 0 AND (? = '' OR "currency" = ?))"
                                 R"( AND "amount_minor" >= ? AND "amount_minor" <= ?)"
                                 R"( AND ("recurrence" <> 'none' OR ((? = '' OR "spent_on" >= ?))"
                                 R"( AND (? = '' OR "spent_on" <= ?))))");
    const std::int64_t lo = query.minMinor.value_or(std::numeric_limits<std::int64_t>::min());
    const std::int64_t hi = query.maxMinor.value_or(std::numeric_limits<std::int64_t>::max());
    st.bindAll(after, upTo, query.currency, query.currency, lo, hi, query.fromDay,
        query.fromDay, query.toDay, query.toDay);
    while (st.step()) {
        const SqlRow row = st.row();
        Expense e = Expense::fromRow(row);
        if (!matcher.expense(e))
            continue;
        if (e.recurrence == QLatin1String("none"))
            out.finds.expenses.append(std::move(e));
        else
            out.finds.rules.append(std::move(e));
    }
    st.reset();
    return out;
}

} // namespace

QCoro::Task<bool> searchStore(std::shared_ptr<StoreCore> core, SearchQuery query,
    SearchGeneration generation, std::uint64_t mine,
    std::function<void(const SearchFinds&)> found)
{
    const auto current = [generation, mine] { return generation->load() == mine; };
    if (!current())
        co_return false;
    std::function<Start(SqlConnection&)> begin
        = [query](SqlConnection& db) { return startSearch(db, query); };
    JobAwaiter<Start> starting(core, std::move(begin), Written());
    const Start start = co_await starting;
    if (!current())
        co_return false;
    SearchFinds first;
    first.plans = start.plans;
    std::int64_t after = 0;
    for (;;) {
        const std::int64_t upTo = std::min(start.last, after + kSearchSlice);
        std::function<Slice(SqlConnection&)> job
            = [query, matcher = start.matcher, after, upTo, current](SqlConnection& db) {
                  // A newer search is queued behind: leave the worker to it.
                  if (!current())
                      return Slice{{}, true};
                  return searchSlice(db, query, *matcher, after, upTo);
              };
        JobAwaiter<Slice> reading(core, std::move(job), Written());
        Slice slice = co_await reading;
        if (slice.stale || !current())
            co_return false;
        if (after == 0) {
            slice.finds.plans = std::move(first.plans);
        }
        found(slice.finds);
        if (upTo >= start.last)
            co_return true;
        after = upTo;
    }
}

} // namespace detail

} // namespace dravik
