import QtQuick
import QtQuick.Controls.Basic
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// An outlined button with the event icon and a day (or "Date").
AbstractButton {
    id: button
    property color color: Theme.Palette.textDim
    hoverEnabled: true
    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 12
        color: button.pressed ? Theme.Palette.surfaceHigh : (button.hovered ? Theme.Palette.surface : "transparent")
        border.width: button.activeFocus ? 1.4 : 1
        border.color: button.activeFocus ? Theme.Palette.accent : Theme.Palette.border
    }
    contentItem: Row {
        spacing: 8
        Icon {
            name: "event"
            size: 18
            color: button.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            font: AppType.text(14, 600)
            color: button.color
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    FocusRing { controlRadius: 12 }
}
