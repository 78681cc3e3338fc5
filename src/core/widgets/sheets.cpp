#include "core/widgets/sheets.h"

#include "core/theme/ui_metrics.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <limits>

namespace dravik {

QObject* Sheets::showAppSheet(
    QQuickItem* context, QQmlComponent* component, const QVariantMap& properties)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!context || !component || !engine)
        return nullptr;
    QQuickWindow* window = context->window();
    const double width
        = window ? double(window->width()) : std::numeric_limits<double>::quiet_NaN();

    QQmlComponent sheetType(engine, QUrl(QStringLiteral("qrc:/qt/qml/Dravik/AppSheet.qml")));
    if (!sheetType.isReady()) {
        qWarning("%s", qPrintable(sheetType.errorString()));
        return nullptr;
    }
    QObject* sheet = sheetType.createWithInitialProperties(
        {
            {QStringLiteral("bottomSheet"), !metrics::isWide(width)},
            {QStringLiteral("contentComponent"), QVariant::fromValue(component)},
            {QStringLiteral("contentProperties"), properties},
            {QStringLiteral("parent"),
                QVariant::fromValue(window ? window->contentItem() : context)},
        },
        qmlContext(context));
    if (!sheet) {
        qWarning("%s", qPrintable(sheetType.errorString()));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::JavaScriptOwnership);
    sheet->setParent(window ? static_cast<QObject*>(window->contentItem()) : context);
    QMetaObject::invokeMethod(sheet, "open");
    return sheet;
}

} // namespace dravik
