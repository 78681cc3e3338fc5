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

    // Stepped from a timer rather than animated every frame: at this size 25 steps a second
    // look as smooth, and a running animation would have the whole window drawn at 60 Hz
    // while the app sits idle. It stops while the window cannot be seen; the phase comes from
    // the clock, so the dots are where they would have been when it shows again.
    ShownTimer {
        id: orbit
        objectName: "logoOrbit"
        interval: 40
        running: logo.animate
        onTriggered: painter.phase = (Date.now() % 7000) / 7000
    }
}
