/*
 * Computes the window's opening rectangle in two steps: a size fitted to the free area, then a
 * position for that size.
 */
#include "app/window_placement.h"

#include <algorithm>

namespace dravik {

QRect placeWindow(
    const QRect& available, const std::optional<QRect>& saved, QSize preferred, QSize minimum)
{
    const bool hasSize = saved && saved->isValid();
    // A place on a screen that is gone is forgotten; the size is kept.
    const bool remembered = hasSize && saved->intersects(available);
    const QSize wanted = hasSize ? saved->size() : preferred;
    const auto fit = [](int want, int least, int room) {
        // std::clamp needs low <= high, so the minimum is cut to the room first: least 360 in a
        // room of 300 gives 300.
        return std::clamp(want, std::min(least, room), room);
    };
    const QSize size(fit(wanted.width(), minimum.width(), available.width()),
        fit(wanted.height(), minimum.height(), available.height()));

    QPoint at = available.topLeft()
        + QPoint((available.width() - size.width()) / 2, (available.height() - size.height()) / 2);
    if (remembered) {
        // QRect::right() is left + width - 1, hence the + 1.
        at.setX(std::clamp(saved->x(), available.left(), available.right() - size.width() + 1));
        at.setY(std::clamp(saved->y(), available.top(), available.bottom() - size.height() + 1));
    }
    return QRect(at, size);
}

} // namespace dravik
