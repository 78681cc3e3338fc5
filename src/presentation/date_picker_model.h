#pragma once

#include "core/providers/session_view_model.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace dravik {

class Session;

// What the sheets' date picker shows: the month on show, which of its days can be
// chosen, which is today, and whether it can move back or forward.
class DatePickerModel : public dravik::SessionViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int shownYear READ shownYear NOTIFY changed)
    // 0-11, as MonthGrid counts.
    Q_PROPERTY(int shownMonth READ shownMonth NOTIFY changed)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY changed)
    // The day the arrow keys are on: the chosen day when it can be chosen, else today, else
    // the range's first day. Its month is the one on show after every key step.
    Q_PROPERTY(QString cursorKey READ cursorKey NOTIFY changed)
    Q_PROPERTY(bool canGoEarlier READ canGoEarlier NOTIFY changed)
    Q_PROPERTY(bool canGoLater READ canGoLater NOTIFY changed)
    // The keys of the days of the month on show that can be chosen.
    Q_PROPERTY(QStringList selectableKeys READ selectableKeys NOTIFY changed)
    // Today's key while today is in the month on show, else "".
    Q_PROPERTY(QString shownTodayKey READ shownTodayKey NOTIFY changed)

public:
    // Made by QML: today is the session's of its engine.
    explicit DatePickerModel(QObject* parent = nullptr);
    // Made in C++: today is `session`'s.
    explicit DatePickerModel(Session& session, QObject* parent = nullptr);

    // Shows the month of `initialKey`, held within the range `fromKey`..`toKey` (day keys).
    Q_INVOKABLE void open(const QString& initialKey, const QString& fromKey, const QString& toKey);
    // Moves the month on show by `months` (12 for a year), stopping at the range's ends.
    Q_INVOKABLE void shiftMonths(int months);
    // Moves the keyboard's day by `months` then `days`, within the range, showing its month.
    Q_INVOKABLE void moveCursor(int months, int days);

    int shownYear() const { return shown_.year(); }
    int shownMonth() const { return shown_.month() - 1; }
    QString selectedKey() const { return selected_; }
    QString cursorKey() const;
    bool canGoEarlier() const;
    bool canGoLater() const;
    QStringList selectableKeys() const { return selectableKeys_; }
    QString shownTodayKey() const { return shownTodayKey_; }

signals:
    void changed();

private:
    void show(const QDate& month);
    QString todayKey() const;

    QDate from_;
    QDate to_;
    QDate shown_;
    QString selected_;
    QDate cursor_;
    QStringList selectableKeys_;
    QString shownTodayKey_;
};

} // namespace dravik
