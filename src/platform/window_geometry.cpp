/*
 * Keeps the window rectangle under one QSettings key; an invalid one is neither written nor
 * returned, so a missing entry, read as a null QRect, gives nullopt.
 */
#include "platform/window_geometry.h"

#include <QSettings>

namespace dravik {

namespace {
const QString geometryKey = QStringLiteral("window.geometry");
} // namespace

std::optional<QRect> savedWindowGeometry()
{
    const QSettings settings;
    const QRect rect = settings.value(geometryKey).toRect();
    if (!rect.isValid())
        return std::nullopt;
    return rect;
}

void saveWindowGeometry(const QRect& geometry)
{
    if (!geometry.isValid())
        return;
    QSettings settings;
    settings.setValue(geometryKey, geometry);
}

} // namespace dravik
