import QtQuick
import Dravik.Widgets

// The hexagon logo with its two amber dots orbiting once every 7 s.
Item {
    id: logo
    property real size: 64
    property bool animate: true

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    HexLogoPainter {
        id: painter
        anchors.fill: parent
        objectName: "hexLogoPainter"
    }

    NumberAnimation {
        id: orbit
        target: painter
        property: "phase"
        from: 0
        to: 1
        duration: 7000
        loops: Animation.Infinite
        running: logo.animate && logo.visible
    }
}
