#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace dravik {

// The widths where layouts switch and the durations of motion, in one place.
namespace metrics {
inline constexpr int wideBreakpoint = 720; // rail instead of bottom bar; dialog instead of sheet
inline constexpr int splitBreakpoint = 1000; // calendar grid and day side by side
inline constexpr int columnsBreakpoint = 1100; // home and plans in columns
inline constexpr int fastMs = 180; // state changes of cards and chips
inline constexpr int mediumMs = 320; // entries, section changes
inline constexpr int slowMs = 550; // animated totals and bars
inline constexpr int addButtonSize = 56; // the narrow shell's floating add button
inline constexpr int addButtonMargin = 20; // its distance from the bottom bar and the edge
// How far a hovered card's lift and shadow reach past its edges: clipped lists keep this
// much room around their cards.
inline constexpr int cardHoverRoom = 16;

// True when `width` gets the wide layout; a width that is not a number gets the narrow one.
bool isWide(double width);
} // namespace metrics

// QML face of the breakpoints and durations: `Ui.isWide(width)`, `Ui.fast` ...
// One per engine. With `motion` off every duration is 0, so what moves shows its end at once:
// scene tests turn it off for their engine (setMotion) and wait on states, not on animations.
// A pause or stagger written in QML reads `Ui.motion` for the same reason.
class Ui : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int wideBreakpoint READ wideBreakpoint CONSTANT)
    Q_PROPERTY(int splitBreakpoint READ splitBreakpoint CONSTANT)
    Q_PROPERTY(int columnsBreakpoint READ columnsBreakpoint CONSTANT)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY motionChanged)
    Q_PROPERTY(int fast READ fast NOTIFY motionChanged)
    Q_PROPERTY(int medium READ medium NOTIFY motionChanged)
    Q_PROPERTY(int slow READ slow NOTIFY motionChanged)
    Q_PROPERTY(int addButtonSize READ addButtonSize CONSTANT)
    Q_PROPERTY(int addButtonMargin READ addButtonMargin CONSTANT)
    Q_PROPERTY(int cardHoverRoom READ cardHoverRoom CONSTANT)

public:
    explicit Ui(bool motion, QObject* parent = nullptr)
        : QObject(parent)
        , motion_(motion)
    {
    }
    // The engine's instance, with the motion setMotion gave that engine (on by default). QML
    // makes it through here only while the type has no default constructor.
    static Ui* create(QQmlEngine* engine, QJSEngine*);

    int wideBreakpoint() const { return metrics::wideBreakpoint; }
    int splitBreakpoint() const { return metrics::splitBreakpoint; }
    int columnsBreakpoint() const { return metrics::columnsBreakpoint; }
    bool motion() const { return motion_; }
    void setMotion(bool on);
    int fast() const { return motion_ ? metrics::fastMs : 0; }
    int medium() const { return motion_ ? metrics::mediumMs : 0; }
    int slow() const { return motion_ ? metrics::slowMs : 0; }
    int addButtonSize() const { return metrics::addButtonSize; }
    int addButtonMargin() const { return metrics::addButtonMargin; }
    int cardHoverRoom() const { return metrics::cardHoverRoom; }

    Q_INVOKABLE bool isWide(double width) const { return metrics::isWide(width); }
    Q_INVOKABLE bool isSplit(double width) const { return width >= metrics::splitBreakpoint; }
    Q_INVOKABLE bool hasColumns(double width) const { return width >= metrics::columnsBreakpoint; }

signals:
    void motionChanged();

private:
    bool motion_ = true;
};

// Turns motion on or off for everything `engine` shows, before or after it loads QML.
void setMotion(QQmlEngine& engine, bool on);

} // namespace dravik
