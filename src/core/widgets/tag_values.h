#pragma once

#include "core/db/records.h"
#include "core/state/state.h"
#include "core/widgets/tag_value.h"

#include <QList>

namespace dravik {

// `tag` as the chips draw it.
TagValue tagValue(const Tag& tag);

// The tags as the screens offer them, in the tags node's order: the last list read, empty
// before the first (or when it cannot be read).
extern const Provider<QList<TagValue>> tagValuesProvider;

} // namespace dravik
