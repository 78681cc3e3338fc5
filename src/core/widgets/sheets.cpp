#include "core/widgets/sheets.h"

#include "core/theme/ui_metrics.h"
#include "core/widgets/keyboard_focus.h"

#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <limits>

namespace dravik {

namespace {
// Lives as the sheet's child; calls `apply` whenever asked.
class NameFollower : public QObject {
    Q_OBJECT
public:
    NameFollower(QObject* sheet, std::function<void()> apply)
        : QObject(sheet)
        , apply_(std::move(apply))
    {
    }
public slots:
    void follow() { apply_(); }

private:
    std::function<void()> apply_;
};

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

void Sheets::nameForScreenReaders(QObject* sheet)
{
    if (!sheet)
        return;
    auto* content = sheet->property("contentItem").value<QQuickItem*>();
    QQuickItem* dialog = content ? content->parentItem() : nullptr;
    QQmlContext* context = qmlContext(sheet);
    if (!dialog || !context)
        return;
    auto apply = [dialog = QPointer<QQuickItem>(dialog), sheet, context] {
        if (dialog)
            QQmlProperty(dialog, QStringLiteral("Accessible.name"), context)
                .write(sheet->property("heading"));
    };
    apply();
    const int index = sheet->metaObject()->indexOfSignal("headingChanged()");
    if (index >= 0)
        QObject::connect(sheet, sheet->metaObject()->method(index), new NameFollower(sheet, apply),
            NameFollower::staticMetaObject.method(
                NameFollower::staticMetaObject.indexOfSlot("follow()")));
}

QObject* Sheets::showAppSheet(
    QQuickItem* context, QQmlComponent* component, const QVariantMap& properties)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!context || !component || !engine)
        return nullptr;
    QQuickWindow* window = context->window();
    const double width
        = window ? double(window->width()) : std::numeric_limits<double>::quiet_NaN();

    QQmlComponent sheetType(
        engine, QUrl(QStringLiteral("qrc:/qt/qml/Dravik/Widgets/AppSheet.qml")));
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
    nameForScreenReaders(sheet);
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

} // namespace dravik

#include "sheets.moc"
