import QtQuick
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// A section's label, upper-cased in the section's colour, 18 above and 8 below.
Item {
    id: header
    property string text
    property color color: Theme.Palette.muted
    implicitHeight: label.implicitHeight + 26
    Accessible.role: Accessible.Heading
    Accessible.name: text
    Accessible.ignored: !visible

    Text {
        id: label
        y: 18
        width: parent.width
        text: header.text.toUpperCase()
        font.family: AppType.text(12).family
        font.pixelSize: 12
        font.weight: 800
        font.letterSpacing: 0.8
        color: header.color
        elide: Text.ElideRight
    }
}
