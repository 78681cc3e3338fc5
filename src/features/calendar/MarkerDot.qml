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
    // Made on the first hover: a month grid has two dots a day, and a tooltip each would
    // cost more than the rest of its cells. Its component reads this file's ids; Qt 6.4's
    // Loader refuses bound components (ComponentBehavior: Bound) at run time.
    // qmllint disable unqualified
    Loader {
        id: tipLoader
        anchors.fill: parent
        // On screen, its fade-out included.
        property bool open: false
        active: hover.hovered || open
        sourceComponent: Item {
            AppToolTip {
                shown: hover.hovered
                delay: 400
                text: dot.tooltip
                onAboutToShow: tipLoader.open = true
                onClosed: tipLoader.open = false
            }
        }
    }
    // qmllint enable unqualified
}
