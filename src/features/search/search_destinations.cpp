#include "features/search/search_destinations.h"

#include "presentation/navigation.h"

namespace dravik::search {

namespace {
QUrl file(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Search/") + name);
}
} // namespace

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::SearchPage, file(QStringLiteral("SearchPage.qml")));
}

} // namespace dravik::search
