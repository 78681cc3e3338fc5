/*
 * Maps destinations to QML files and opens sheets from them. One registry hangs off each engine as
 * its direct child: of finds or makes it, and create hands that same object to QML. provide and
 * standIn fill files_, and source reads it for section and openSheet, so a destination has to be
 * registered before it is asked for.
 */
#include "presentation/navigation.h"

#include "core/widgets/sheets.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace dravik {

Navigation::Navigation(QQmlEngine& engine)
    : QObject(&engine)
    , engine_(engine)
{
}

Navigation& Navigation::of(QQmlEngine& engine)
{
    // The empty name matches a child of any name, and the search stays at direct children because
    // the constructor makes the engine the parent.
    if (auto* found = engine.findChild<Navigation*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new Navigation(engine);
}

Navigation* Navigation::create(QQmlEngine* engine, QJSEngine*)
{
    Navigation& navigation = of(*engine);
    // The engine's child, deleted with it; QML must not delete it first.
    QJSEngine::setObjectOwnership(&navigation, QJSEngine::CppOwnership);
    return &navigation;
}

void Navigation::provide(Destination destination, const QUrl& file)
{
    if (!standIns_.contains(destination))
        files_[destination] = file;
}

void Navigation::standIn(Destination destination, const QUrl& file)
{
    standIns_.insert(destination);
    files_[destination] = file;
}

QUrl Navigation::moduleFile(const char* module, const char* name)
{
    return QUrl(
        QStringLiteral("qrc:/qt/qml/Dravik/%1/%2").arg(QLatin1String(module), QLatin1String(name)));
}

QUrl Navigation::source(Destination destination) const
{
    const auto it = files_.find(destination);
    return it == files_.end() ? QUrl() : it->second;
}

QUrl Navigation::section(int index) const
{
    // Relies on the section values being consecutive in the enum: index 2 gives PlansSection, 4
    // gives an empty URL. A value inserted among them would shift the indices.
    if (index < 0 || index > StatsSection - FeedSection)
        return {};
    return source(Destination(FeedSection + index));
}

QObject* Navigation::openSheet(
    Destination destination, QQuickItem* context, const QVariantMap& options)
{
    const QUrl file = source(destination);
    auto* sheets = engine_.singletonInstance<Sheets*>(qmlTypeId("Dravik.Widgets", 1, 0, "Sheets"));
    if (file.isEmpty() || !context || !sheets)
        return nullptr;
    QVariantMap properties;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        const QVariant& v = it.value();
        // Only null, invalid and empty-string values count as empty; false and 0 are passed on.
        // With edit null and initialDate "2024-05-01", the sheet receives initialDate alone.
        const bool empty = !v.isValid() || v.isNull()
            || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
        if (!empty)
            properties.insert(it.key(), v);
    }
    // Parentless: the sheet takes it and it goes with the sheet.
    auto* component = new QQmlComponent(&engine_, file, QQmlComponent::PreferSynchronous);
    QObject* sheet = sheets->showAppSheet(context, component, properties);
    // Without a sheet nothing has taken the component, so it is deleted here.
    if (!sheet)
        delete component;
    return sheet;
}

} // namespace dravik
