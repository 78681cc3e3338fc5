#pragma once

#include <QRect>
#include <QSize>

#include <optional>

namespace dravik {

// The window's size before anything was remembered, and the smallest that still shows the
// narrow layout and a bottom sheet whole.
inline constexpr QSize preferredWindowSize{1280, 860};
inline constexpr QSize minimumWindowSize{360, 560};

// Where the window opens on a screen whose free area is `available`: the remembered
// geometry when it still overlaps that area, pulled inside it; a remembered size elsewhere
// centred; otherwise the preferred size, centred. The size never exceeds the area, and never goes
// below the minimum unless the area itself is smaller.
QRect placeWindow(const QRect& available, const std::optional<QRect>& saved,
    QSize preferred = preferredWindowSize, QSize minimum = minimumWindowSize);

} // namespace dravik
