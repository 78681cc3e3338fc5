import Dravik
import QtQuick
import QtQuick.Controls.Basic

// The card for grouped content: lifts by 2 and brightens under the pointer, clickable only
// when `tapEnabled` is set (connect `tapped`).
Item {
    id: card
    default property alias content: inner.data
    property real padding: 16
    property real radius: 20
    property bool tapEnabled: false
    readonly property bool hovered: hover.hovered
    signal tapped()

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    Rectangle {
        id: shadow
        x: 0
        y: face.y + 8
        width: parent.width
        height: parent.height
        radius: card.radius
        color: "black"
        opacity: card.hovered ? 0.35 * 0.45 : 0
        Behavior on opacity { NumberAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
        layer.enabled: opacity > 0
    }

    Rectangle {
        id: face
        width: parent.width
        height: parent.height
        y: card.hovered ? -2 : 0
        radius: card.radius
        color: card.hovered ? Palette.surfaceHigh : Palette.surface
        border.width: 1
        border.color: card.hovered ? Palette.borderHover : Palette.border
        Behavior on y { NumberAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
        Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: Palette.text
            opacity: tap.pressed ? 0.06 : 0
            visible: card.tapEnabled
            Behavior on opacity { NumberAnimation { duration: Ui.fast } }
        }

        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: card.padding
        }
    }

    HoverHandler { id: hover }
    TapHandler {
        id: tap
        enabled: card.tapEnabled
        onTapped: card.tapped()
    }
}
