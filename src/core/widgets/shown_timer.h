#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace dravik {

// A repeating timer that ticks only while its item can be seen: the item visible, its window
// shown, not minimised, exposed (not unmapped, on another desktop or fully covered where the
// window system says so) and the application not hidden or suspended. Animations stepped from
// it cost nothing while nobody can see them; they read the clock, so they pick up in place.
class ShownTimer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

public:
    explicit ShownTimer(QQuickItem* parent = nullptr);

    bool running() const { return running_; }
    void setRunning(bool running);
    int interval() const { return timer_.interval(); }
    void setInterval(int ms);
    // Whether it ticks now: running and seen.
    bool ticking() const { return timer_.isActive(); }

signals:
    // Once on every start (so the picture is current at once) and then every interval.
    void triggered();
    void runningChanged();
    void intervalChanged();
    void tickingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    void update();
    bool seen() const;

    QTimer timer_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection visibilityConnection_;
    bool running_ = false;
};

} // namespace dravik
