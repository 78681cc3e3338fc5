import QtQuick
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A small dot in a tag's colour with a soft glow.
Item {
    id: dot
    property color color: Theme.Palette.muted
    property real size: 8
    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.centerIn: parent
        width: dot.size + 6
        height: width
        radius: width / 2
        color: Theme.Palette.tint(dot.color, 0.18)
    }
    Rectangle {
        anchors.centerIn: parent
        width: dot.size + 3
        height: width
        radius: width / 2
        color: Theme.Palette.tint(dot.color, 0.3)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: dot.color
    }
}
