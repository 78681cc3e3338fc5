#include "presentation/plan_tile_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/money.h"
#include "presentation/plan_variant.h"

namespace dravik {

std::optional<QString> planTagIcon(const WishlistItem& item, const QList<Tag>& tags)
{
    if (!item.tagId)
        return std::nullopt;
    for (const Tag& t : tags)
        if (t.id == *item.tagId)
            return t.icon;
    return std::nullopt;
}

PlanTileModel::PlanTileModel(QObject* parent)
    : QObject(parent)
{
}

PlanTileModel::PlanTileModel(Session& session, QObject* parent)
    : PlanTileModel(parent)
{
    attach(session);
}

PlanTileModel::~PlanTileModel() = default;

void PlanTileModel::classBegin()
{
    if (Session* session = Session::require(this))
        attach(*session);
}

void PlanTileModel::attach(Session& session)
{
    session_ = &session;
    scope_.watch(session.container(), tagsProvider, [this] { update(); });
}

void PlanTileModel::setPlan(const QVariant& v)
{
    plan_ = v;
    item_ = planFromVariant(v.toMap());
    update();
}

void PlanTileModel::update()
{
    QList<Tag> tags;
    if (session_)
        tags = readOr(session_->container(), QList<Tag>(), [](auto& c) {
            const auto& data = c.read(tagsProvider).valueOrNull();
            return data ? *data : QList<Tag>();
        });
    tagIcon_ = planTagIcon(item_, tags);
    emit changed();
}

QString PlanTileModel::amountText() const
{
    return tileAmount(item_);
}

QString PlanTileModel::currency() const
{
    return currencyCode(currencyFromCode(item_.currency));
}

} // namespace dravik
