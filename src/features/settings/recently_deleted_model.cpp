/*
 * Reads the recently deleted rows in a background coroutine, serves them to QML as a list with a
 * selection, and restores the chosen ones. The list object holds no rows of its own: it looks into
 * the model's items and selected ids, so a change to either has to be announced through the list's
 * signals. A read numbers itself and lands through setItems only if no newer read has begun. A
 * restore ends by starting a new read; nothing here takes restored rows off the list by hand.
 */
#include "features/settings/recently_deleted_model.h"

#include "core/providers/service_nodes.h"
#include "core/providers/session.h"
#include "core/providers/store_nodes.h"
#include "core/providers/sync_scheduler.h"
#include "core/utils/money.h"
#include "features/settings/backup_texts.h"
#include "l10n/app_localizations.h"

#include <QDateTime>

namespace dravik {

namespace {

// Fixed words that do not follow the language, unlike kindText. A kind without its own case counts
// as an expense in both.
QString kindName(DeletedItem::Kind kind)
{
    switch (kind) {
    case DeletedItem::Kind::payment:
        return QStringLiteral("payment");
    case DeletedItem::Kind::plan:
        return QStringLiteral("plan");
    default:
        return QStringLiteral("expense");
    }
}

QString kindText(DeletedItem::Kind kind, const AppLocalizations& texts)
{
    switch (kind) {
    case DeletedItem::Kind::payment:
        return texts.paymentButton();
    case DeletedItem::Kind::plan:
        return texts.planButton();
    default:
        return texts.expenseButton();
    }
}

} // namespace

// The model is also the QObject parent, so it deletes this list along with itself.
RecentlyDeletedRows::RecentlyDeletedRows(RecentlyDeletedModel& owner)
    : QAbstractListModel(&owner)
    , owner_(owner)
{
}

int RecentlyDeletedRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(owner_.items_.size());
}

QHash<int, QByteArray> RecentlyDeletedRows::roleNames() const
{
    return {{ItemIdRole, "itemId"}, {KindRole, "kind"}, {KindTextRole, "kindText"},
        {TitleRole, "title"}, {AmountTextRole, "amountText"}, {DayTextRole, "dayText"},
        {DeletedTextRole, "deletedText"}, {SelectedRole, "selected"}, {SpokenRole, "spoken"}};
}

QVariant RecentlyDeletedRows::data(const QModelIndex& index, int role) const
{
    // isValid already rules out negative rows, so only the upper end is checked.
    if (!index.isValid() || index.row() >= owner_.items_.size())
        return {};
    const DeletedItem& item = owner_.items_[index.row()];
    const AppLocalizations& texts = owner_.texts();
    const QString language = owner_.textLanguage();
    // Lambdas, so that the formatting runs only for the roles that need it; SpokenRole shares
    // them.
    const auto day = [&] { return item.day ? dayText(*item.day, language) : QString(); };
    const auto amount
        = [&] { return Money::format(item.amountMinor, currencyFromCode(item.currency)); };
    const auto deleted = [&] {
        return texts.deletedOn(
            momentText(QDateTime::fromMSecsSinceEpoch(item.deletedAtMs), language));
    };
    switch (role) {
    case ItemIdRole:
        return item.id;
    case KindRole:
        return kindName(item.kind);
    case KindTextRole:
        return kindText(item.kind, texts);
    case TitleRole:
        return item.title;
    case AmountTextRole:
        return amount();
    case DayTextRole:
        return day();
    case DeletedTextRole:
        return deleted();
    case SelectedRole:
        return owner_.selected_.contains(item.id);
    case SpokenRole: {
        QStringList parts{kindText(item.kind, texts), item.title, amount()};
        // Without the check a plan with no day would leave an empty part, read as two commas in a
        // row.
        if (item.day)
            parts << day();
        parts << deleted();
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

RecentlyDeletedModel::RecentlyDeletedModel(QObject* parent)
    : SessionViewModel(parent)
    , rows_(new RecentlyDeletedRows(*this))
{
}

RecentlyDeletedModel::RecentlyDeletedModel(Session& session, QObject* parent)
    : RecentlyDeletedModel(parent)
{
    attach(session);
}

RecentlyDeletedModel::~RecentlyDeletedModel() = default;

void RecentlyDeletedModel::componentComplete()
{
    reload();
}

void RecentlyDeletedModel::onLanguageChanged()
{
    // An empty list has no last row to name. No roles are listed, which tells views that all of
    // them may have changed.
    if (!items_.isEmpty())
        emit rows_->dataChanged(rows_->index(0), rows_->index(int(items_.size()) - 1));
}

void RecentlyDeletedModel::reload()
{
    if (!session())
        return;
    // A reload during a running read starts a second one but does not announce loading again.
    if (!loading_) {
        loading_ = true;
        emit loadingChanged();
    }
    session()->startBackground(_read(this, session()));
}

QCoro::Task<> RecentlyDeletedModel::_read(
    QPointer<RecentlyDeletedModel> self, QPointer<Session> session)
{
    // Example: reads 1 and 2 overlap. When 1 ends, reads_ is 2, so its items are dropped and
    // loading stays on until 2 ends.
    const int read = ++self->reads_;
    QList<DeletedItem> items;
    try {
        auto db = session->container().read(dbProvider);
        const std::int64_t now = session->container().read(clockProvider)->nowMs();
        auto reading = readRecentlyDeleted(db, now);
        items = co_await reading;
    } catch (...) {
        // Nothing to show: the list stays as it was.
        if (self && read == self->reads_) {
            self->loading_ = false;
            emit self->loadingChanged();
        }
        co_return;
    }
    // The model may have been deleted during the wait, so self is tested before its counter is
    // read.
    if (!self || read != self->reads_)
        co_return;
    self->setItems(std::move(items));
    self->loading_ = false;
    emit self->loadingChanged();
}

// Carries the selection over by id, cut down to the rows that are still there. With a and b
// selected and a new list of b and c, only b stays selected and selectionChanged follows.
void RecentlyDeletedModel::setItems(QList<DeletedItem> items)
{
    // Items and selection change inside one reset, so views don't see new rows with the old
    // selection.
    rows_->beginResetModel();
    items_ = std::move(items);
    QSet<QString> still;
    for (const DeletedItem& i : items_)
        if (selected_.contains(i.id))
            still.insert(i.id);
    const bool selectionMoved = still != selected_;
    selected_ = std::move(still);
    rows_->endResetModel();
    emit countChanged();
    if (selectionMoved)
        emit selectionChanged();
}

void RecentlyDeletedModel::toggle(int row)
{
    if (row < 0 || row >= items_.size())
        return;
    const QString& id = items_[row].id;
    // remove() tells whether the id was there, so a failed removal means the row was not selected
    // and now becomes so.
    if (!selected_.remove(id))
        selected_.insert(id);
    emit rows_->dataChanged(
        rows_->index(row), rows_->index(row), {RecentlyDeletedRows::SelectedRole});
    emit selectionChanged();
}

void RecentlyDeletedModel::restoreRow(int row)
{
    if (row < 0 || row >= items_.size())
        return;
    restoreRefs({items_[row].ref()});
}

void RecentlyDeletedModel::restoreSelected()
{
    // The selection holds only ids, so the refs are gathered from the items, in list order.
    QList<DeletedRef> refs;
    for (const DeletedItem& i : items_)
        if (selected_.contains(i.id))
            refs.append(i.ref());
    if (!refs.isEmpty())
        restoreRefs(std::move(refs));
}

void RecentlyDeletedModel::restoreRefs(QList<DeletedRef> refs)
{
    // One restore at a time: a request made while another runs is dropped, not queued.
    if (!session() || busy_)
        return;
    busy_ = true;
    emit busyChanged();
    session()->startBackground(_restore(this, session(), std::move(refs)));
}

QCoro::Task<> RecentlyDeletedModel::_restore(
    QPointer<RecentlyDeletedModel> self, QPointer<Session> session, QList<DeletedRef> refs)
{
    int count = 0;
    try {
        auto db = session->container().read(dbProvider);
        auto scheduler = session->container().read(syncSchedulerProvider);
        auto restoring = restoreDeletedRows(db, scheduler, std::move(refs));
        const QStringList back = co_await restoring;
        count = int(back.size());
    } catch (...) {
        // A refused write changes nothing; the list is read again below.
    }
    if (!self)
        co_return;
    // busy_ falls before restored is emitted, so a handler of that signal can already start
    // another restore. After an exception the count is still 0.
    self->busy_ = false;
    emit self->busyChanged();
    emit self->restored(count);
    self->reload();
}

} // namespace dravik
