import QtQuick
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// A muted line where a list is empty, 6 above and below.
Item {
    id: hint
    property alias text: label.text
    property alias horizontalAlignment: label.horizontalAlignment
    property real gap: 6
    implicitHeight: label.implicitHeight + 2 * gap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !visible

    Text {
        id: label
        y: hint.gap
        width: parent.width
        font: AppType.text(13)
        color: Theme.Palette.muted
        wrapMode: Text.WordWrap
    }
}
