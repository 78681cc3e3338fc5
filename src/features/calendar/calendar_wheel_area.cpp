/*
 * Passes vertical wheel movement, with its scroll phase, to the calendar model.
 */
#include "features/calendar/calendar_wheel_area.h"

#include "features/calendar/calendar_model.h"

#include <QWheelEvent>

namespace dravik {

CalendarWheelArea::CalendarWheelArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Wheel events reach items that take some pointer input.
    setAcceptedMouseButtons(Qt::NoButton);
}

CalendarModel* CalendarWheelArea::model() const
{
    return model_;
}

void CalendarWheelArea::setModel(CalendarModel* model)
{
    if (model == model_)
        return;
    model_ = model;
    emit modelChanged();
}

void CalendarWheelArea::wheelEvent(QWheelEvent* event)
{
    // Without a model the event is left for the items beneath or around.
    if (!model_) {
        event->ignore();
        return;
    }
    model_->wheel(event->phase(), event->pixelDelta().y(), event->angleDelta().y());
    // Accepted even when no month changed, so movement still being gathered does not scroll the
    // surroundings.
    event->accept();
}

} // namespace dravik
