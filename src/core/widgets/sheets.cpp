#include "core/widgets/sheets.h"

#include "core/theme/ui_metrics.h"
#include "core/widgets/keyboard_focus.h"

#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <limits>

namespace dravik {

namespace {
// Lives as the sheet's child; puts the focus back on the item that had it before the sheet.
class FocusReturn : public QObject {
    Q_OBJECT
public:
    FocusReturn(QObject* sheet, QPointer<QQuickItem> item)
        : QObject(sheet)
        , item_(std::move(item))
        , keyboard_(item_ && KeyboardFocus::instance()->item() == item_)
    {
    }
public slots:
    // With its ring again when the keyboard had brought it there.
    void restore()
    {
        if (item_ && item_->isVisible())
            KeyboardFocus::give(item_, keyboard_);
    }

private:
    QPointer<QQuickItem> item_;
    bool keyboard_;
};
} // namespace

QObject* Sheets::showAppSheet(
    QQuickItem* context, QQmlComponent* component, const QVariantMap& properties)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!context || !component || !engine)
        return nullptr;
    QQuickWindow* window = context->window();
    const double width
        = window ? double(window->width()) : std::numeric_limits<double>::quiet_NaN();

    QQmlComponent sheetType(engine, QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Widgets/AppSheet.qml")));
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
        // Not the opener's context: a sheet outlives the row that opened it (a plan bought
        // in its sheet leaves its list), and a context that goes takes the sheet's bindings
        // and handlers with it, so it would never close nor go.
        engine->rootContext());
    if (!sheet) {
        qWarning("%s", qPrintable(sheetType.errorString()));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::JavaScriptOwnership);
    // A component made for this one sheet goes with it; left parentless, the garbage
    // collector may take it while the sheet still builds its content from it.
    if (!component->parent())
        component->setParent(sheet);
    // Closing gives the keyboard back to where it was (the shell, whose shortcuts then work
    // again without a click).
    QPointer<QQuickItem> previous = window ? window->activeFocusItem() : nullptr;
    QObject::connect(sheet, SIGNAL(closed()), new FocusReturn(sheet, previous), SLOT(restore()));
    sheet->setParent(window ? static_cast<QObject*>(window->contentItem()) : context);
    QMetaObject::invokeMethod(sheet, "open");
    return sheet;
}

QUrl dravikModuleFile(const QString& path)
{
    const QString file = QStringLiteral(":/qt/qml/Dravik/") + path;
    return QFile::exists(file) ? QUrl(QStringLiteral("qrc") + file) : QUrl();
}

QUrl Sheets::featureFile(const QString& path) const { return dravikModuleFile(path); }

} // namespace dravik

#include "sheets.moc"
