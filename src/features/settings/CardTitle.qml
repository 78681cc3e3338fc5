import QtQuick
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A settings card's title, bold.
Text {
    font: AppType.text(15, 700)
    color: Theme.Palette.text
    elide: Text.ElideRight
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
