/*
 * Builds the palette and font that the stock controls draw with, then installs them on the
 * application. The colours come from the shared constants and the font from AppType, so a changed
 * constant reaches these controls too. buildDarkTheme only returns a value; applyDarkTheme is the
 * step that changes global state.
 */
#include "core/theme/theme.h"

#include "core/theme/palette.h"
#include "core/theme/typography.h"

#include <QGuiApplication>

namespace dravik {

DarkTheme buildDarkTheme()
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
    const auto c = [](QRgb v) { return QColor::fromRgba(v); };
    QPalette p;
    // Both groups get the same colours, so a window looks the same after it loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, c(colors::bg));
        p.setColor(group, QPalette::WindowText, c(colors::text));
        p.setColor(group, QPalette::Base, c(colors::surfaceLow));
        p.setColor(group, QPalette::AlternateBase, c(colors::surface));
        p.setColor(group, QPalette::Text, c(colors::text));
        p.setColor(group, QPalette::PlaceholderText, c(colors::muted));
        p.setColor(group, QPalette::Button, c(colors::surface));
        p.setColor(group, QPalette::ButtonText, c(colors::text));
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Highlight, c(colors::accent));
        p.setColor(group, QPalette::HighlightedText, c(colors::onAccent));
        p.setColor(group, QPalette::Light, c(colors::surfaceHigh));
        p.setColor(group, QPalette::Midlight, c(colors::borderHover));
        p.setColor(group, QPalette::Mid, c(colors::border));
        p.setColor(group, QPalette::Dark, c(colors::surfaceLow));
        p.setColor(group, QPalette::Shadow, Qt::black);
        p.setColor(group, QPalette::ToolTipBase, c(colors::surfaceHigh));
        p.setColor(group, QPalette::ToolTipText, c(colors::text));
        p.setColor(group, QPalette::Link, c(colors::accent));
    }
    // Disabled differs in two ways: buttons sink from surface to surfaceLow, and the three text
    // roles below turn muted.
    p.setColor(QPalette::Disabled, QPalette::Window, c(colors::bg));
    p.setColor(QPalette::Disabled, QPalette::Base, c(colors::surfaceLow));
    p.setColor(QPalette::Disabled, QPalette::Button, c(colors::surfaceLow));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c(colors::muted));
    // A QFont only names its family, so this works before the face is registered.
    return {p, AppType::bodyLarge()};
}

void applyDarkTheme()
{
    // The fonts come later, with the application's content (after the first frame); a font
    // added then is picked up by every text drawn after it.
    const DarkTheme theme = buildDarkTheme();
    QGuiApplication::setPalette(theme.palette);
    QGuiApplication::setFont(theme.font);
}

} // namespace dravik
