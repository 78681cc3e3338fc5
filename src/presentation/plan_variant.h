#pragma once

#include "core/db/records.h"

#include <QString>
#include <QVariantMap>

namespace dravik {

// A wishlist item as QML sees it: its fields by their camel-case names, an absent tag or
// planned day as null (the shape the home feed's plan rows hand to the add-plan sheet).
QVariantMap planToVariant(const WishlistItem& item);
// The record back from such a map; missing fields take the record's defaults.
WishlistItem planFromVariant(const QVariantMap& map);

// A plan's amount as its tiles show it: Money.format in the item's currency, or "—" for 0.
QString tileAmount(const WishlistItem& item);

} // namespace dravik
