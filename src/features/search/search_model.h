#pragma once

#include "core/db/expense_search.h"
#include "core/db/records.h"
#include "core/providers/session_view_model.h"
#include "core/utils/subscription.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace dravik {

class AppDatabase;
class Session;

// The search page's state: the query as typed and filtered, and what it finds. Every change
// of the query starts a new search on the store's worker and stops the one running, so
// typing never waits; the first slice's finds show at once and the rest join as they come.
// Every write to the expenses, tags or plans runs the search again, and its result replaces
// the shown one once complete.
//
// States: "empty" (nothing asked), "searching", "done".
class SearchModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY queryChanged)
    // "", "RUB" or "USD".
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY queryChanged)
    // 0 all time, 1 this month, 2 the last three months, 3 this year.
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY queryChanged)
    Q_PROPERTY(QStringList tagIds READ tagIds WRITE setTagIds NOTIFY queryChanged)
    // Amount bounds as typed; text that is not an amount sets no bound.
    Q_PROPERTY(QString minAmount READ minAmount WRITE setMinAmount NOTIFY queryChanged)
    Q_PROPERTY(QString maxAmount READ maxAmount WRITE setMaxAmount NOTIFY queryChanged)
    Q_PROPERTY(QString state READ state NOTIFY resultsChanged)
    // Expenses found (rules and plans apart).
    Q_PROPERTY(int foundCount READ foundCount NOTIFY resultsChanged)
    // "Found 37 · 12 450 ₽ · $120".
    Q_PROPERTY(QString summary READ summary NOTIFY resultsChanged)
    // What the page lists, one map a row: kind ("plan", "rule", "note" for the line on what
    // is shown, "expense" for the newest finds by day), plan or expense (as in plans and
    // rules), label (the group's title, on its first row) and gap (space above, in pixels).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY listsChanged)
    // Rules of regular payments found, as record maps.
    Q_PROPERTY(QVariantList rules READ rules NOTIFY listsChanged)
    // Plans found: maps of id, title, note, amountText, purchased and item (the record as the
    // plans' sheets take it).
    Q_PROPERTY(QVariantList plans READ plans NOTIFY listsChanged)
    // More expenses found than the days show.
    Q_PROPERTY(bool truncated READ truncated NOTIFY resultsChanged)
    Q_PROPERTY(int shownLimit READ shownLimit CONSTANT)

public:
    // Expenses shown at most, newest first; the count and totals cover every find.
    static constexpr int kShownLimit = kSearchListed;
    // How often a running search shows what it has found so far.
    static constexpr int kShowEveryMs = 100;
    // Space above a group of rows (a day, the note) in the list.
    static constexpr int kGroupGap = 10;
    // How long the copy in memory outlives the page: reading it again costs about half a
    // second at a million rows, so a person who steps out to the feed and comes back within
    // a minute still finds at once; past that its memory goes back.
    static constexpr std::chrono::milliseconds kKeepCopy{60'000};

    explicit SearchModel(QObject* parent = nullptr);
    explicit SearchModel(Session& session, QObject* parent = nullptr);
    ~SearchModel() override;
    QString text() const { return text_; }
    void setText(const QString& text);
    QString currency() const { return currency_; }
    void setCurrency(const QString& code);
    int period() const { return period_; }
    void setPeriod(int period);
    QStringList tagIds() const { return tagIds_; }
    void setTagIds(const QStringList& ids);
    QString minAmount() const { return minAmount_; }
    void setMinAmount(const QString& text);
    QString maxAmount() const { return maxAmount_; }
    void setMaxAmount(const QString& text);

    QString state() const { return state_; }
    int foundCount() const { return int(count_); }
    QString summary() const;
    QVariantList rows() const { return rows_; }
    QVariantList rules() const { return rulesShown_; }
    QVariantList plans() const { return plansShown_; }
    int shownLimit() const { return kShownLimit; }
    bool truncated() const { return count_ > qsizetype(kept_.size()); }

    // The query as the store takes it, with the period's days from today.
    SearchQuery query() const;
    // The expenses shown, newest first (for tests).
    const std::vector<Expense>& shown() const { return kept_; }
    const QList<Expense>& foundRules() const { return rules_; }
    const QList<WishlistItem>& foundPlans() const { return plans_; }
    // Whether the search of the current query has read everything.
    bool complete() const { return state_ == QLatin1String("done"); }

    // Reads what a search compares into memory ahead of the first keystroke (the page calls
    // it when it opens).
    Q_INVOKABLE void prepare();
    // The page closed: the copy is dropped after kKeepCopy unless the page opens again.
    Q_INVOKABLE void leave();

    // The tags of `byId` (ExpenseActions.tagsById) in the tags' own order (sort_order, as
    // every list of tags shows them), for the tag filter's chips.
    Q_INVOKABLE QVariantList tagsInOrder(const QVariantMap& byId) const;
    static QVariantList tagsInOrder(QList<Tag> tags, const QVariantMap& byId);

    // The days of `period` (see the property) from `today`, a day key: {from, to}.
    static std::pair<QString, QString> periodDays(int period, const QString& today);

signals:
    void queryChanged();
    void resultsChanged();
    // The lists shown changed (not sent when a search ends with the rows already shown, so
    // that their rows stay under the pointer).
    void listsChanged();

private:
    struct Found {
        std::vector<Expense> kept;
        qsizetype count = 0;
        std::vector<std::pair<QString, std::int64_t>> totals; // by code, first seen first
        QList<Expense> rules;
        QList<WishlistItem> plans;
    };

    void attached(Session& session) override;
    void onLanguageChanged() override { rebuild(); }
    void restart(bool quiet);
    QCoro::Task<> run(SearchQuery query, std::uint64_t mine, bool quiet);
    static QCoro::Task<> preparing(std::shared_ptr<AppDatabase> db);
    void take(Found& into, const SearchFinds& finds) const;
    void show(Found found, bool done);
    void rebuild();

    Subscription writes_;
    QString text_;
    QString currency_;
    int period_ = 0;
    QStringList tagIds_;
    QString minAmount_;
    QString maxAmount_;

    SearchGeneration generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    QString state_ = QStringLiteral("empty");
    std::vector<Expense> kept_;
    qsizetype count_ = 0;
    std::vector<std::pair<QString, std::int64_t>> totals_;
    QList<Expense> rules_;
    QList<WishlistItem> plans_;
    QVariantList rows_;
    QVariantList rulesShown_;
    QVariantList plansShown_;
};

} // namespace dravik
