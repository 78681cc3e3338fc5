/*
 * Turns one plan map into the values a tile binds to. A new plan and a change of the tag list both
 * end in update(), which looks the tag icon up again and emits changed(), the one signal all the
 * properties share.
 */
#include "presentation/plan_tile_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/money.h"
#include "core/widgets/tag_values.h"
#include "presentation/plan_variant.h"

namespace dravik {

std::optional<QString> planTagIcon(const WishlistItem& item, const QList<TagValue>& tags)
{
    if (!item.tagId)
        return std::nullopt;
    for (const TagValue& t : tags)
        if (t.id == *item.tagId)
            return t.icon;
    return std::nullopt;
}

PlanTileModel::PlanTileModel(QObject* parent)
    : SessionViewModel(parent)
{
}

PlanTileModel::PlanTileModel(Session& session, QObject* parent)
    : PlanTileModel(parent)
{
    attach(session);
}

PlanTileModel::~PlanTileModel() = default;

void PlanTileModel::attached(Session&)
{
    watch(tagValuesProvider, [this] { update(); });
}

void PlanTileModel::setPlan(const QVariant& v)
{
    plan_ = v;
    // Parsed once here, since the getters read item_; plan() hands back the map as it was given.
    item_ = planFromVariant(v.toMap());
    update();
}

void PlanTileModel::update()
{
    tagIcon_ = planTagIcon(
        item_, readNode(QList<TagValue>(), [](auto& c) { return c.read(tagValuesProvider); }));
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
