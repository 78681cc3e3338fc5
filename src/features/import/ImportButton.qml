import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// The sheet's buttons: "filled" (the accent behind dark text) or "outlined".
AbstractButton {
    id: button
    property string kind: "filled"
    property color tint: Theme.Palette.accent

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 44
    implicitWidth: Math.max(96, label.implicitWidth + 36)
    font: AppType.text(14, 700)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.ignored: !visible
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    background: Rectangle {
        radius: 16
        opacity: button.enabled ? 1 : 0.45
        color: button.kind === "filled"
               ? (button.pressed ? Qt.darker(button.tint, 1.15)
                  : button.hovered ? Qt.lighter(button.tint, 1.08) : button.tint)
               : Theme.Palette.tint(button.tint, button.pressed ? 0.14 : (button.hovered ? 0.08 : 0))
        border.width: button.kind === "outlined" || button.visualFocus ? (button.visualFocus ? 2 : 1) : 0
        border.color: button.visualFocus ? Theme.Palette.accent : Theme.Palette.border
    }
    contentItem: Text {
        id: label
        text: button.text
        font: button.font
        color: button.kind === "filled" ? Theme.Palette.onAccent : button.tint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
