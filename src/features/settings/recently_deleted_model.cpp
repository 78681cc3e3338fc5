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

RecentlyDeletedModel::RecentlyDeletedModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

RecentlyDeletedModel::RecentlyDeletedModel(Session& session, QObject* parent)
    : QAbstractListModel(parent)
{
    attach(session);
}

RecentlyDeletedModel::~RecentlyDeletedModel() = default;

void RecentlyDeletedModel::classBegin()
{
    if (Session* session = Session::require(this))
        attach(*session);
}

void RecentlyDeletedModel::componentComplete()
{
    reload();
}

void RecentlyDeletedModel::attach(Session& session)
{
    session_ = &session;
}

int RecentlyDeletedModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items_.size());
}

QHash<int, QByteArray> RecentlyDeletedModel::roleNames() const
{
    return {{ItemIdRole, "itemId"}, {KindRole, "kind"}, {KindTextRole, "kindText"},
        {TitleRole, "title"}, {AmountTextRole, "amountText"}, {DayTextRole, "dayText"},
        {DeletedTextRole, "deletedText"}, {SelectedRole, "selected"}, {SpokenRole, "spoken"}};
}

QVariant RecentlyDeletedModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    const DeletedItem& item = items_[index.row()];
    const AppLocalizations& texts = appLocalizationsOrEnglish(language_);
    const auto day = [&] { return item.day ? dayText(*item.day, language_) : QString(); };
    const auto amount = [&] {
        return Money::format(item.amountMinor, currencyFromCode(item.currency));
    };
    const auto deleted = [&] {
        return texts.deletedOn(
            momentText(QDateTime::fromMSecsSinceEpoch(item.deletedAtMs), language_));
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
        return selected_.contains(item.id);
    case SpokenRole: {
        QStringList parts{kindText(item.kind, texts), item.title, amount()};
        if (item.day)
            parts << day();
        parts << deleted();
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

void RecentlyDeletedModel::setLanguage(const QString& code)
{
    if (code == language_)
        return;
    language_ = code;
    emit languageChanged();
    if (!items_.isEmpty())
        emit dataChanged(index(0), index(int(items_.size()) - 1));
}

void RecentlyDeletedModel::reload()
{
    if (!session_)
        return;
    if (!loading_) {
        loading_ = true;
        emit loadingChanged();
    }
    session_->startBackground(_read(this, session_));
}

QCoro::Task<> RecentlyDeletedModel::_read(
    QPointer<RecentlyDeletedModel> self, QPointer<Session> session)
{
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
    if (!self || read != self->reads_)
        co_return;
    self->setItems(std::move(items));
    self->loading_ = false;
    emit self->loadingChanged();
}

void RecentlyDeletedModel::setItems(QList<DeletedItem> items)
{
    beginResetModel();
    items_ = std::move(items);
    QSet<QString> still;
    for (const DeletedItem& i : items_)
        if (selected_.contains(i.id))
            still.insert(i.id);
    const bool selectionMoved = still != selected_;
    selected_ = std::move(still);
    endResetModel();
    emit countChanged();
    if (selectionMoved)
        emit selectionChanged();
}

void RecentlyDeletedModel::toggle(int row)
{
    if (row < 0 || row >= items_.size())
        return;
    const QString& id = items_[row].id;
    if (!selected_.remove(id))
        selected_.insert(id);
    emit dataChanged(index(row), index(row), {SelectedRole});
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
    QList<DeletedRef> refs;
    for (const DeletedItem& i : items_)
        if (selected_.contains(i.id))
            refs.append(i.ref());
    if (!refs.isEmpty())
        restoreRefs(std::move(refs));
}

void RecentlyDeletedModel::restoreRefs(QList<DeletedRef> refs)
{
    if (!session_ || busy_)
        return;
    busy_ = true;
    emit busyChanged();
    session_->startBackground(_restore(this, session_, std::move(refs)));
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
    self->busy_ = false;
    emit self->busyChanged();
    emit self->restored(count);
    self->reload();
}

} // namespace dravik
