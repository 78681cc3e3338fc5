import QtQuick
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// The title over a group of results: a day, the regular payments, the plans.
Text {
    x: 20
    height: visible ? 32 : 0
    font: AppType.text(13, 700)
    color: Theme.Palette.textDim
    verticalAlignment: Text.AlignBottom
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
