import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// The page's buttons: "filled" (tint behind, `inkColor` text), "outlined" (a border line) or
// "text" (no frame), with an optional icon before the label.
AbstractButton {
    id: button
    property string kind: "filled"
    property color tint: Theme.Palette.accent
    property color inkColor: Theme.Palette.onAccent
    property color lineColor: Theme.Palette.border
    property string iconName
    property real iconSize: 18
    readonly property color foreground: kind === "filled" ? inkColor : tint

    hoverEnabled: true
    implicitHeight: kind === "text" ? 36 : 44
    leftPadding: kind === "text" ? 12 : 18
    rightPadding: leftPadding
    font: AppType.text(14, 700)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()

    background: Rectangle {
        radius: button.kind === "text" ? 10 : 16
        opacity: button.enabled ? 1 : 0.45
        color: button.kind === "filled"
               ? (button.pressed ? Qt.darker(button.tint, 1.15)
                  : button.hovered ? Qt.lighter(button.tint, 1.08) : button.tint)
               : Theme.Palette.tint(button.tint, button.pressed ? 0.14 : (button.hovered ? 0.08 : 0))
        // Keyboard focus shows as a ring in the accent colour.
        border.width: button.visualFocus ? 2 : (button.kind === "outlined" ? 1 : 0)
        border.color: button.visualFocus ? Theme.Palette.accent : button.lineColor
        Behavior on color { ColorAnimation { duration: Ui.fast } }
    }
    contentItem: Item {
        id: content
        readonly property real iconPart: button.iconName.length > 0 ? button.iconSize + 8 : 0
        implicitWidth: iconPart + label.implicitWidth
        implicitHeight: Math.max(label.implicitHeight, button.iconSize)
        Row {
            spacing: 8
            anchors.centerIn: parent
            Icon {
                visible: button.iconName.length > 0
                name: button.iconName
                size: button.iconSize
                color: button.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: label
                text: button.text
                font: button.font
                color: button.foreground
                elide: Text.ElideRight
                // Its natural width, or what is left when the button is narrower.
                width: Math.min(implicitWidth, Math.max(0, content.width - content.iconPart))
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    FocusRing { controlRadius: button.kind === "text" ? 10 : 14 }
}
