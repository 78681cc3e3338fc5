#pragma once

#include "core/providers/session_view_model.h"
#include "features/plans/plan_rows_model.h"
#include "features/plans/plan_values.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace dravik {

class Session;
class AppLocalizations;
struct WishlistItem;
struct Expense;

// What the plans section shows, from the wishlist, the regular payments and today: the
// priority totals, the rule tiles, one tile model per priority and the purchased ones.
// Every notified change recomputes it once, on the next turn of the event loop.
class WishlistModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    // Priorities without an amount left out.
    Q_PROPERTY(QList<dravik::PriorityTotalLine> totals READ totals NOTIFY totalsChanged)
    Q_PROPERTY(QList<dravik::PlanRule> rules READ rules NOTIFY rulesChanged)
    Q_PROPERTY(int openCount READ openCount NOTIFY countsChanged)
    Q_PROPERTY(int purchasedCount READ purchasedCount NOTIFY countsChanged)
    Q_PROPERTY(dravik::PlanRowsModel* mustModel READ mustModel CONSTANT)
    Q_PROPERTY(dravik::PlanRowsModel* shouldModel READ shouldModel CONSTANT)
    Q_PROPERTY(dravik::PlanRowsModel* niceModel READ niceModel CONSTANT)
    Q_PROPERTY(dravik::PlanRowsModel* purchasedModel READ purchasedModel CONSTANT)

public:
    // Made by QML: follows the session of its engine.
    explicit WishlistModel(QObject* parent = nullptr);
    // Made in C++: follows `session`.
    explicit WishlistModel(Session& session, QObject* parent = nullptr);
    ~WishlistModel() override;

    void componentComplete() override;
    QList<PriorityTotalLine> totals() const { return totals_; }
    QList<PlanRule> rules() const { return rules_; }
    int openCount() const { return openCount_; }
    int purchasedCount() const { return purchasedModel_->count(); }
    PlanRowsModel* mustModel() const { return sections_[0]; }
    PlanRowsModel* shouldModel() const { return sections_[1]; }
    PlanRowsModel* niceModel() const { return sections_[2]; }
    PlanRowsModel* purchasedModel() const { return purchasedModel_; }

    // Recomputes now instead of on the next turn (tests).
    Q_INVOKABLE void refresh() override;

signals:
    void totalsChanged();
    void rulesChanged();
    void countsChanged();
    // After every recompute.
    void changed();

private:
    void attached(Session& session) override;
    void onLanguageChanged() override;
    // The tile of `item`, made again only when the item changed (dates and amounts are
    // formatted through ICU, which a list of thousands feels on every write).
    const PlanRow& rowFor(
        const WishlistItem& item, const QString& today, const AppLocalizations& texts);

    QList<PriorityTotalLine> totals_;
    QList<PlanRule> rules_;
    int openCount_ = 0;
    struct CachedRow;
    QHash<QString, std::shared_ptr<CachedRow>> rowCache_;
    PlanRowsModel* sections_[3];
    PlanRowsModel* purchasedModel_;
};

// The tile of one item, in `language`, on `today` (a day key).
PlanRow planRow(const WishlistItem& item, const QString& today, const AppLocalizations& texts);

} // namespace dravik
