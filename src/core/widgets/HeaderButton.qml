import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A tinted button of a section header: icon before the label, tooltip after 600 ms.
AbstractButton {
    id: button
    property color color: Theme.Palette.accent
    property string iconName: "add"
    property string tooltip

    hoverEnabled: true
    leftPadding: 14
    rightPadding: 14
    topPadding: 10
    bottomPadding: 10
    Accessible.name: text
    Accessible.description: tooltip
    // A hidden copy (the layout not shown) stays out of the tree.
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 12
        color: Theme.Palette.tint(button.color, button.pressed ? 0.24 : (button.hovered ? 0.2 : 0.14))
        Behavior on color { ColorAnimation { duration: Ui.fast } }
    }
    contentItem: Row {
        spacing: 6
        Icon {
            name: button.iconName
            size: 17
            color: button.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            font: AppType.text(13, 700)
            color: button.color
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    AppToolTip { shown: button.hovered; delay: 600; text: button.tooltip }
    FocusRing { controlRadius: 12 }
}
