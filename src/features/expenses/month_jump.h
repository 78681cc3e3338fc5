#pragma once

#include "core/providers/session_view_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// Brings a day's month on show in the feed, the calendar and the statistics (they share
// selectedMonthProvider): the "Show" of the notice after an expense saved to another month.
class MonthJump : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    using SessionViewModel::SessionViewModel;
    Q_INVOKABLE void show(const QString& day);
};

} // namespace dravik
