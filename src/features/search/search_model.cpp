/*
 * Turns the typed query and its filters into searches on the store and gathers their finds into
 * the rows a page lists. A setter stores its value and calls restart(), which takes a new number
 * from generation_ and starts run(); take() merges each slice into a Found, show() makes that the
 * model's state, and rebuild() derives the lists QML reads. Raising the shared generation_ tells
 * older runs to stop, and their final result is dropped. A commit to the tables searched takes the
 * same path quietly, keeping the old rows until the new result is whole.
 */
#include "features/search/search_model.h"

#include "core/db/database.h"
#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/providers/store_nodes.h"
#include "core/state/state_scope.h"
#include "core/utils/dates.h"
#include "core/utils/money.h"
#include "l10n/app_localizations.h"
#include "presentation/date_text.h"
#include "presentation/expense_variant.h"
#include "presentation/plan_variant.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSet>
#include <QVariantMap>

#include <algorithm>
#include <exception>
#include <utility>

namespace dravik {

namespace {

// Newest day first, then the most recently changed.
bool newer(const Expense& a, const Expense& b)
{
    // The id settles what day and change time leave equal, so the order is total: std::sort gives
    // one result for the same finds, which the cut in take() and the comparison in show() depend
    // on.
    if (a.spentOn != b.spentOn)
        return a.spentOn > b.spentOn;
    if (a.updatedAtMs != b.updatedAtMs)
        return a.updatedAtMs > b.updatedAtMs;
    return a.id > b.id;
}

QString dayLabel(const QString& day, const QString& today, const AppLocalizations& texts)
{
    if (day == today)
        return texts.today();
    const auto date = Dates::parseDay(day);
    return date ? formatDateOfYear(*date, QStringLiteral("d MMMM, EEEE"),
               QStringLiteral("d MMMM yyyy, EEEE"), today, texts.localeName())
                : day;
}

} // namespace

SearchModel::SearchModel(QObject* parent)
    : SessionViewModel(parent)
{
}

SearchModel::SearchModel(Session& session, QObject* parent)
    : SearchModel(parent)
{
    attach(session);
}

SearchModel::~SearchModel()
{
    // Stops the search in flight at its next slice.
    generation_->fetch_add(1);
}

void SearchModel::attached(Session& session)
{
    std::shared_ptr<AppDatabase> db;
    try {
        db = session.container().read(dbProvider);
    } catch (...) {
        return;
    }
    if (!db)
        return;
    // A commit to what the search reads (a write here, a sync's apply) runs it again.
    auto first = std::make_shared<bool>(true);
    // The query returns 0 each time, since only the notice of a commit matters. The first delivery
    // is the subscription's own start, so `first` swallows it; the shared pointer lets copies of
    // the callback use one flag.
    std::function<int(SqlConnection&)> nothing = [](SqlConnection&) { return 0; };
    writes_ = db->watch<int>(TableSet(Table::expenses) | Table::tags | Table::wishlistItems,
                    std::move(nothing))
                  .subscribe([this, first](const int&) {
                      if (std::exchange(*first, false))
                          return;
                      if (state_ != QLatin1String("empty"))
                          restart(true);
                  });
}

// The field is set before the signal and the restart because both lead to readers of it: bindings
// on queryChanged, and query() inside restart(). An equal value returns early and starts no
// search. The other setters work alike.
void SearchModel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    emit queryChanged();
    restart(false);
}

void SearchModel::setCurrency(const QString& code)
{
    if (code == currency_)
        return;
    currency_ = code;
    emit queryChanged();
    restart(false);
}

void SearchModel::setPeriod(int period)
{
    if (period == period_ || period < 0 || period > 3)
        return;
    period_ = period;
    emit queryChanged();
    restart(false);
}

void SearchModel::setTagIds(const QStringList& ids)
{
    if (ids == tagIds_)
        return;
    tagIds_ = ids;
    emit queryChanged();
    restart(false);
}

void SearchModel::setMinAmount(const QString& text)
{
    if (text == minAmount_)
        return;
    minAmount_ = text;
    emit queryChanged();
    restart(false);
}

void SearchModel::setMaxAmount(const QString& text)
{
    if (text == maxAmount_)
        return;
    maxAmount_ = text;
    emit queryChanged();
    restart(false);
}

void SearchModel::prepare()
{
    if (!session())
        return;
    std::shared_ptr<AppDatabase> db;
    try {
        db = session()->container().read(dbProvider);
    } catch (...) {
        return;
    }
    if (db)
        session()->startBackground(preparing(std::move(db)));
}

void SearchModel::leave()
{
    if (!session())
        return;
    try {
        if (std::shared_ptr<AppDatabase> db = session()->container().read(dbProvider))
            db->releaseSearchAfter(kKeepCopy);
    } catch (...) {
        // No store: nothing is held.
    }
}

QCoro::Task<> SearchModel::preparing(std::shared_ptr<AppDatabase> db)
{
    try {
        auto reading = db->prepareSearch();
        // The reading holds the worker, not the store object.
        db.reset();
        co_await reading;
    } catch (const std::exception&) {
        // A closed or failing store: the first search reads what it needs itself.
    }
}

QVariantList SearchModel::tagsInOrder(const QVariantMap& byId) const
{
    if (!session())
        return tagsInOrder(QList<Tag>(), byId);
    const QList<Tag> tags = readOr(session()->container(), QList<Tag>(), [](auto& c) {
        const auto& data = c.read(tagsProvider).valueOrNull();
        return data ? *data : QList<Tag>();
    });
    return tagsInOrder(tags, byId);
}

QVariantList SearchModel::tagsInOrder(QList<Tag> tags, const QVariantMap& byId)
{
    // Sorts its own copy of the list. With tags B (sortOrder 1) and A (sortOrder 2) and a map of
    // A, B and C, the result is B, A, C. An id listed twice is placed once, and tags absent from
    // the map are passed over.
    std::stable_sort(tags.begin(), tags.end(),
        [](const Tag& a, const Tag& b) { return a.sortOrder < b.sortOrder; });
    QVariantList out;
    QSet<QString> placed;
    for (const Tag& t : tags) {
        const auto it = byId.constFind(t.id);
        if (it != byId.constEnd() && !placed.contains(t.id)) {
            out.append(it.value());
            placed.insert(t.id);
        }
    }
    // Any the list has not reached yet keep the map's order, after the others.
    for (auto it = byId.constBegin(); it != byId.constEnd(); ++it)
        if (!placed.contains(it.key()))
            out.append(it.value());
    return out;
}

std::pair<QString, QString> SearchModel::periodDays(int period, const QString& today)
{
    const auto day = Dates::parseDay(today);
    if (!day || period <= 0 || period > 3)
        return {};
    QDate from;
    QDate to;
    switch (period) {
    case 1:
        from = QDate(day->year(), day->month(), 1);
        to = from.addMonths(1).addDays(-1);
        break;
    case 2:
        // Both ends are counted from the first of the month, as addMonths() would shorten a day
        // like the 31st. For 10 February 2026, period 2 runs from 1 December 2025 to 28 February
        // 2026: this whole month and the two before it.
        to = QDate(day->year(), day->month(), 1).addMonths(1).addDays(-1);
        from = QDate(day->year(), day->month(), 1).addMonths(-2);
        break;
    default:
        from = QDate(day->year(), 1, 1);
        to = QDate(day->year(), 12, 31);
        break;
    }
    return {Dates::key(from), Dates::key(to)};
}

SearchQuery SearchModel::query() const
{
    SearchQuery q;
    q.text = text_.trimmed();
    q.currency = currency_;
    q.tagIds = tagIds_;
    if (period_ != 0 && session()) {
        const auto [from, to] = periodDays(period_, Dates::today(session()->clock()));
        q.fromDay = from;
        q.toDay = to;
    }
    if (!minAmount_.trimmed().isEmpty())
        q.minMinor = Money::parse(minAmount_.trimmed());
    if (!maxAmount_.trimmed().isEmpty())
        q.maxMinor = Money::parse(maxAmount_.trimmed());
    return q;
}

void SearchModel::restart(bool quiet)
{
    // The number goes up before the query is looked at, so that clearing the query stops a running
    // search too. With the counter at 4, fetch_add returns 4 and this search is 5; the run holding
    // 4 no longer matches and drops its end result.
    const std::uint64_t mine = generation_->fetch_add(1) + 1;
    const SearchQuery q = query();
    if (q.isEmpty() || !session()) {
        show(Found(), false);
        state_ = QStringLiteral("empty");
        emit resultsChanged();
        return;
    }
    // Set ahead of run(), which, as a QCoro task, starts at once and not on a later turn. A quiet
    // restart leaves the state alone; one that interrupts a visible search keeps "searching" until
    // its own final show().
    if (!quiet && state_ != QLatin1String("searching")) {
        state_ = QStringLiteral("searching");
        emit resultsChanged();
    }
    session()->startBackground(run(q, mine, quiet));
}

QCoro::Task<> SearchModel::run(SearchQuery query, std::uint64_t mine, bool quiet)
{
    // The model may be deleted while the search is awaited, so after that point members are
    // reached only through `self`, and the generation is read through a copy of the shared pointer
    // that outlives the model.
    QPointer<SearchModel> self(this);
    std::shared_ptr<AppDatabase> db;
    try {
        db = container()->read(dbProvider);
    } catch (...) {
        co_return;
    }
    auto found = std::make_shared<Found>();
    // The first slice replaces what a former query showed; later ones join it, at most
    // every kShowEveryMs (each showing costs a frame, which the next slice would wait for).
    auto shown = std::make_shared<QElapsedTimer>();
    std::function<void(const SearchFinds&)> each
        = [self, found, quiet, shown](const SearchFinds& f) {
              if (!self)
                  return;
              // Slices are collected before the check, so those not shown are still counted. With
              // finds at 0, 40 and 120 ms, the first shows, the second only joins `found`, and the
              // third shows all three; whatever is held back at the end appears through the final
              // show().
              self->take(*found, f);
              if (quiet || (shown->isValid() && shown->elapsed() < kShowEveryMs))
                  return;
              shown->start();
              self->show(*found, false);
          };
    SearchGeneration generation = generation_;
    bool done = false;
    try {
        auto searching = db->search(std::move(query), generation, mine, std::move(each));
        done = co_await searching;
    } catch (const std::exception&) {
        // A closed or failing store shows what was found so far.
    }
    if (!self || generation->load() != mine)
        co_return;
    self->show(std::move(*found), true);
    Q_UNUSED(done);
}

void SearchModel::take(Found& into, const SearchFinds& finds) const
{
    // Count and totals come from the slice's own sums and not from `kept`, so cutting that list
    // below does not change them.
    into.count += finds.count;
    for (const auto& [code, sum] : finds.totals) {
        auto it = std::find_if(
            into.totals.begin(), into.totals.end(), [&](const auto& t) { return t.first == code; });
        if (it == into.totals.end())
            into.totals.emplace_back(code, sum);
        else
            it->second += sum;
    }
    for (const Expense& e : finds.expenses)
        into.kept.push_back(e);
    // An expense cut here has kShownLimit newer ones ahead of it, and later slices can only add
    // more, so it could not return to the list. Cutting at each slice keeps the list small.
    std::sort(into.kept.begin(), into.kept.end(), newer);
    if (into.kept.size() > std::size_t(kShownLimit))
        into.kept.resize(std::size_t(kShownLimit));
    into.rules.append(finds.rules);
    if (!finds.plans.isEmpty())
        into.plans = finds.plans;
}

void SearchModel::show(Found found, bool done)
{
    // Sorted before the comparison below, because rules_ is held in this order while slices append
    // theirs as they come. On the same day the lower id goes first.
    std::sort(found.rules.begin(), found.rules.end(), [](const Expense& a, const Expense& b) {
        return a.spentOn != b.spentOn ? a.spentOn > b.spentOn : a.id < b.id;
    });
    // Later slices mostly add to the count and total alone: the lists stay as built.
    const bool sameRows = found.kept == kept_ && found.rules == rules_ && found.plans == plans_;
    // The comparison has to come before these moves, which empty `found` and overwrite the fields
    // it reads.
    kept_ = std::move(found.kept);
    count_ = found.count;
    totals_ = std::move(found.totals);
    rules_ = std::move(found.rules);
    plans_ = std::move(found.plans);
    state_ = done ? QStringLiteral("done") : QStringLiteral("searching");
    if (sameRows)
        emit resultsChanged();
    else
        rebuild();
}

QString SearchModel::summary() const
{
    const AppLocalizations& texts = this->texts();
    QString out = texts.searchFound(QString::number(count_));
    // Roubles first, then dollars, as every total of the app.
    for (const char* code : {"RUB", "USD"})
        for (const auto& [c, sum] : totals_)
            if (c == QLatin1String(code))
                out += QStringLiteral(" · ") + Money::format(sum, currencyFromCode(c));
    return out;
}

// Makes the QML lists afresh from the records kept, so a language change needs no new search:
// labels and formatted amounts are texts made here.
void SearchModel::rebuild()
{
    const AppLocalizations& texts = this->texts();
    const QString today = session() ? Dates::today(session()->clock()) : QString();
    QVariantList rules;
    for (const Expense& r : rules_)
        rules.append(expenseToVariant(r));
    QVariantList plans;
    for (const WishlistItem& p : plans_) {
        QVariantMap m;
        m.insert(QStringLiteral("id"), p.id);
        m.insert(QStringLiteral("title"), p.title);
        m.insert(QStringLiteral("note"), p.note);
        m.insert(QStringLiteral("amountText"),
            Money::format(p.amountMinor, currencyFromCode(p.currency)));
        m.insert(QStringLiteral("purchased"), p.purchased);
        m.insert(QStringLiteral("item"), planToVariant(p));
        plans.append(m);
    }
    // One list for the page, so that it builds only the rows in view: the plans, the rules,
    // the note on what is shown, then the expenses by day.
    QVariantList rows;
    rows.reserve(plans.size() + rules.size() + qsizetype(kept_.size()) + 1);
    const auto entry = [&rows](const char* kind, const char* key, const QVariant& value,
                           const QString& label, int gap) {
        QVariantMap row;
        row.insert(QStringLiteral("kind"), QLatin1String(kind));
        if (key)
            row.insert(QLatin1String(key), value);
        if (!label.isEmpty())
            row.insert(QStringLiteral("label"), label);
        row.insert(QStringLiteral("gap"), gap);
        rows.append(row);
    };
    for (qsizetype i = 0; i < plans.size(); ++i)
        entry("plan", "plan", plans[i], i == 0 ? texts.searchPlans() : QString(), 0);
    for (qsizetype i = 0; i < rules.size(); ++i)
        entry("rule", "expense", rules[i], i == 0 ? texts.searchRules() : QString(), 0);
    const bool groupsAbove = !rows.isEmpty();
    entry("note", nullptr, QVariant(), QString(), groupsAbove ? kGroupGap : 0);
    QString day;
    bool first = true;
    for (const Expense& e : kept_) {
        // kept_ is sorted by day, so each day is one unbroken run. Days 5, 5, 4 with nothing above
        // the note give a label, none, a label and gaps of 0, 0, 10; with plans or rules above,
        // the first gap is 10 too. `first` is needed because an empty spentOn would equal the
        // empty starting `day`.
        const bool newDay = first || e.spentOn != day;
        entry("expense", "expense", expenseToVariant(e),
            newDay ? dayLabel(e.spentOn, today, texts) : QString(),
            newDay && (groupsAbove || !first) ? kGroupGap : 0);
        day = e.spentOn;
        first = false;
    }
    if (rows != rows_ || rules != rulesShown_ || plans != plansShown_) {
        rows_ = std::move(rows);
        rulesShown_ = std::move(rules);
        plansShown_ = std::move(plans);
        emit listsChanged();
    }
    emit resultsChanged();
}

} // namespace dravik
