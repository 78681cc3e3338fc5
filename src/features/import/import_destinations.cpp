#include "features/import/import_destinations.h"

#include "presentation/navigation.h"

namespace dravik::import_feature {

namespace {
QUrl file(const QString& name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Import/") + name);
}
} // namespace

void provideDestinations(Navigation& navigation)
{
    navigation.provide(Navigation::ImportSheet, file(QStringLiteral("ImportSheet.qml")));
}

} // namespace dravik::import_feature
