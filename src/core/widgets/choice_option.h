#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// One segment of a SegmentedChoice: the value it stands for and its label.
struct ChoiceOption {
    Q_GADGET
    QML_VALUE_TYPE(choiceOption)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString value;
    QString label;

    bool operator==(const ChoiceOption&) const = default;
};

} // namespace dravik
