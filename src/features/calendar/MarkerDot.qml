import QtQuick
import Dravik.Widgets
import QtQuick.Controls.Basic

// A filled dot 6 across: amber for coming payments, violet for plans. Its tooltip waits
// 400 ms under the pointer.
Rectangle {
    id: dot
    property string tooltip
    implicitWidth: 6
    implicitHeight: 6
    radius: 3
    HoverHandler {
        id: hover
        // A dot this small is hard to rest on.
        margin: 4
    }
    AppToolTip { shown: hover.hovered; delay: 400; text: dot.tooltip }
}
