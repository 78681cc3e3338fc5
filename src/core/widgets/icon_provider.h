#pragma once

#include <QColor>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// Serves the bundled rounded icons tinted in one colour: "image://icons/<name>?<#AARRGGBB>".
class IconProvider : public QQuickImageProvider {
public:
    IconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// The address of a tinted icon, for `Icon`: `IconSource.url(name, color)`.
//
// Made here, not by adding the colour to a text in QML: there the colour becomes text through
// a call into the JS engine (its value type's toString), and a garbage collection inside that
// call (it allocates the text) crashes Qt 6.4's engine while it marks. The more icons are made
// at once (a long upcoming list rebuilt at start), the likelier a collection falls there.
class IconSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Empty for an empty name (no icon).
    Q_INVOKABLE static QUrl url(const QString& name, const QColor& color);
    // "#RRGGBB", or "#AARRGGBB" when not opaque: the form the provider reads.
    static QString colorText(const QColor& color);
};

} // namespace dravik
