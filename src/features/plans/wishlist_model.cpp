/*
 * Builds the plans screen's data from the wishlist, the recurring payments and today's date. A
 * change in one of these leads to a full `refresh`, which groups the items, feeds the section and
 * purchased row models, and recomputes totals, rules and counts. Finished rows are cached per item
 * id so unchanged plans are not formatted again, and signals for totals, rules and counts go out
 * only when those differ.
 */
#include "features/plans/wishlist_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/dates.h"
#include "features/plans/plans_logic.h"
#include "l10n/app_localizations.h"
#include "presentation/expense_variant.h"
#include "presentation/plan_variant.h"

#include <QSet>

namespace dravik {

namespace {

// Empty parts are dropped so that a screen reader gets no stray commas.
QString spoken(const QStringList& parts)
{
    QStringList shown;
    for (const QString& p : parts)
        if (!p.isEmpty())
            shown << p;
    return shown.join(QStringLiteral(", "));
}

} // namespace

// The cache relies on the result depending only on the item, `today` and the language. A further
// input would have to be compared in `rowFor` or clear the cache.
PlanRow planRow(const WishlistItem& item, const QString& today, const AppLocalizations& texts)
{
    PlanRow r;
    r.id = item.id;
    r.title = item.title;
    r.details = plans::wishDetails(item, today, texts.localeName());
    r.amountText = tileAmount(item);
    r.hasAmount = item.amountMinor != 0;
    // Going through the enum and back limits the row to codes the app knows, whatever text is
    // stored.
    r.currency = currencyCode(currencyFromCode(item.currency));
    r.priority = plans::listedPriority(item.priority);
    r.purchased = item.purchased;
    r.spokenName = spoken({item.title, r.details, r.hasAmount ? r.amountText : QString(),
        item.purchased ? texts.purchased() : QString()});
    r.item = planToVariant(item);
    return r;
}

struct WishlistModel::CachedRow {
    WishlistItem item;
    // Its dates name the year by it.
    QString today;
    PlanRow row;
};

// The reference points into an entry held by the cache and lasts until that entry is replaced or
// removed, so callers copy the row at once.
const PlanRow& WishlistModel::rowFor(
    const WishlistItem& item, const QString& today, const AppLocalizations& texts)
{
    // For a new id this lookup adds an empty pointer, which the next check fills.
    std::shared_ptr<CachedRow>& cached = rowCache_[item.id];
    if (!cached || !(cached->item == item) || cached->today != today)
        cached = std::make_shared<CachedRow>(CachedRow{item, today, planRow(item, today, texts)});
    return cached->row;
}

WishlistModel::WishlistModel(QObject* parent)
    : SessionViewModel(parent)
    , sections_{new PlanRowsModel(this), new PlanRowsModel(this), new PlanRowsModel(this)}
    , purchasedModel_(new PlanRowsModel(this))
{
}

WishlistModel::WishlistModel(Session& session, QObject* parent)
    : WishlistModel(parent)
{
    attach(session);
    refresh();
}

WishlistModel::~WishlistModel() = default;

void WishlistModel::componentComplete()
{
    refresh();
}

void WishlistModel::attached(Session&)
{
    refreshOn(wishlistProvider);
    refreshOn(recurringProvider);
    // The rules' next days move on at midnight.
    refreshOn(todayProvider);
}

void WishlistModel::onLanguageChanged()
{
    // Language is not part of the cache check, so without this the rows would keep their old
    // texts.
    rowCache_.clear();
    refresh();
}

// Does nothing to the rows without a session. The cache is trimmed after both groups are built,
// since only then does it hold an entry for each current item.
void WishlistModel::refresh()
{
    markFresh();
    if (!session())
        return;
    ProviderContainer& c = *container();
    const AppLocalizations& texts = this->texts();
    const QString today = readOr(
        c, Dates::today(session()->clock()), [](auto& from) { return from.read(todayProvider); });
    const QList<WishlistItem> items = lastValue(c, wishlistProvider, QList<WishlistItem>());
    const QList<Expense> templates = lastValue(c, recurringProvider, QList<Expense>());

    const plans::Grouped grouped = plans::group(items);
    for (int p = 0; p < plans::kPriorities; ++p) {
        QList<PlanRow> rows;
        rows.reserve(grouped.open[std::size_t(p)].size());
        for (const WishlistItem& w : grouped.open[std::size_t(p)])
            rows.append(rowFor(w, today, texts));
        sections_[p]->update(rows);
    }
    QList<PlanRow> bought;
    for (const WishlistItem& w : grouped.purchased)
        bought.append(rowFor(w, today, texts));
    // Read before the update, because the model's count is the only record of the previous
    // purchased number.
    const int purchasedBefore = purchasedModel_->count();
    purchasedModel_->update(bought);

    // Rows of items gone (deleted) leave the cache.
    if (rowCache_.size() > items.size()) {
        // Each current item was cached above, so a larger cache means leftovers: ten plans with
        // one deleted leave ten entries for nine items. Checking sizes first avoids building the
        // id set on each refresh.
        QSet<QString> live;
        for (const WishlistItem& w : items)
            live.insert(w.id);
        rowCache_.removeIf([&live](const auto& entry) { return !live.contains(entry.key()); });
    }

    QList<PriorityTotalLine> totals;
    // The groups are joined in priority order, and each keeps its item order, which decides the
    // order of currencies in a total.
    QList<WishlistItem> open;
    for (const auto& list : grouped.open)
        open.append(list);
    for (const plans::PriorityTotal& t : plans::priorityTotals(open)) {
        const QString label = plans::priorityLabel(t.priority, texts);
        const QString sums = plans::totalsText(t);
        totals.append(
            PriorityTotalLine{t.priority, label, sums, label + QStringLiteral(": ") + sums});
    }
    if (totals != totals_) {
        totals_ = totals;
        emit totalsChanged();
    }

    // Rules need the exact time and not just the day key, as it is where the search for the next
    // payment starts.
    const QDateTime now = session()->clock().now();
    QList<PlanRule> rules;
    for (const Expense& r : templates) {
        const QString details = plans::ruleDetails(r, now, texts);
        const QString amount = Money::format(r.amountMinor, currencyFromCode(r.currency));
        rules.append(
            PlanRule{r.id, r.title, details, amount, currencyCode(currencyFromCode(r.currency)),
                spoken({r.title, details, amount}), expenseToVariant(r)});
    }
    if (rules != rules_) {
        rules_ = rules;
        emit rulesChanged();
    }

    const int openCount = grouped.openCount();
    // Buying a plan changes both numbers but sends one signal. `openCount_` is stored first, so a
    // handler reads the new value.
    if (openCount != openCount_ || purchasedBefore != purchasedModel_->count()) {
        openCount_ = openCount;
        emit countsChanged();
    }
    // Sent on each completed refresh, even when nothing differs, and last, so listeners see all
    // parts up to date.
    emit changed();
}

} // namespace dravik
