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

    // Stepped 25 times a second by the painter itself rather than animated every frame: at
    // this size that looks as smooth, and a running animation would have the whole window
    // drawn at 60 Hz while the app sits idle. It stops while the window cannot be seen; the
    // phase comes from the clock, so the dots are where they would have been when it shows
    // again.
    HexLogoPainter {
        id: painter
        anchors.fill: parent
        objectName: "hexLogoPainter"
        orbiting: logo.animate
    }
}
