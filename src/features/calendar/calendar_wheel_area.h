#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace dravik {

class CalendarModel;

// Under the grid of the side-by-side layout: hands the mouse wheel and trackpad pans to the
// calendar with their phase, which QML's wheel events leave out, and keeps them from the
// scrolling column around the grid.
class CalendarWheelArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dravik::CalendarModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit CalendarWheelArea(QQuickItem* parent = nullptr);

    CalendarModel* model() const;
    void setModel(CalendarModel* model);

signals:
    void modelChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<CalendarModel> model_;
};

} // namespace dravik
