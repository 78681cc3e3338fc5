#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QWindow>

namespace dravik {

// Whether a window is fully covered by other windows, where the window system says so (X11
// without a compositor); Qt keeps such a window exposed and would go on drawing it.
class WindowOcclusion : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    static WindowOcclusion& instance();

    // Asks to be told when `window` (whose native window must exist) is covered and uncovered.
    void watch(QWindow* window);
    bool covered(const QWindow* window) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void changed();

private:
    WindowOcclusion();

    QHash<WId, bool> covered_; // by native window, for the watched ones
};

} // namespace dravik
