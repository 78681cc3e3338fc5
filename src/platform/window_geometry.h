#pragma once

#include <QRect>

#include <optional>

namespace dravik {

// Where the window was when the application last quit, kept in the per-user preferences
// (a setting of the desktop app, not of the data: it never syncs).
std::optional<QRect> savedWindowGeometry();
void saveWindowGeometry(const QRect& geometry);

} // namespace dravik
