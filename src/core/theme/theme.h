#pragma once

#include <QFont>
#include <QPalette>

namespace dravik {

// The one application theme for the stock controls: dark colour roles and the text font.
struct DarkTheme {
    QPalette palette;
    QFont font;
};

DarkTheme buildDarkTheme();

// Loads the fonts and installs the theme on the application (once, at start).
void applyDarkTheme();

} // namespace dravik
