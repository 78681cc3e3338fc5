#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;
class QQuickItem;

namespace dravik {

// A QML file of a Dravik module by its path below the modules ("Widgets/AppSheet.qml"),
// or an empty URL when that module has no such file.
QUrl dravikModuleFile(const QString& path);

// `Sheets.showAppSheet(context, component, properties)`: opens `component` over the window
// of `context` as a bottom sheet below the wide breakpoint and as a centred dialog from it,
// and returns the sheet; its `done(value)` tells how it closed (undefined when dismissed).
class Sheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QObject* showAppSheet(
        QQuickItem* context, QQmlComponent* component, const QVariantMap& properties = {});

    // Names `popup` for screen readers after its `heading` property, and keeps the name in
    // step with it: the popup's own item is what they read as the dialog or menu, and QML
    // cannot reach that item's attached properties.
    Q_INVOKABLE static void nameForScreenReaders(QObject* popup);
};

} // namespace dravik
