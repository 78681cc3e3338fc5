#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// A tag as the chips draw it.
struct TagValue {
    Q_GADGET
    QML_VALUE_TYPE(tagValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    // "#RRGGBB".
    Q_PROPERTY(QString color MEMBER color)
    // A key of TagIcons, or "" for a dot.
    Q_PROPERTY(QString icon MEMBER icon)

public:
    QString id;
    QString name;
    QString color;
    QString icon;

    bool operator==(const TagValue&) const = default;
};

} // namespace dravik
