/*
 * Turns the watched list of tags into chip values, one for each tag in the same order; without a
 * list it gives none.
 */
#include "core/widgets/tag_values.h"

#include "core/providers/app_providers.h"

namespace dravik {

TagValue tagValue(const Tag& t)
{
    return {t.id, t.name, t.color, t.icon};
}

const Provider<QList<TagValue>> tagValuesProvider("tagValuesProvider", [](Ref& ref) {
    QList<TagValue> out;
    for (const Tag& t : ref.watch(tagsProvider).valueOrNull().value_or(QList<Tag>()))
        out.append(tagValue(t));
    return out;
});

} // namespace dravik
