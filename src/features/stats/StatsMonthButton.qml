import QtQuick
import QtQuick.Controls.Basic
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// A month arrow of the statistics header: an icon button, tinted under the pointer.
AbstractButton {
    id: button
    property string iconName: "chevron_left"
    // What a screen reader reads: "Previous month", "Next month".
    property string label
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()
    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    background: Rectangle {
        radius: width / 2
        color: Theme.Palette.text
        opacity: button.pressed ? 0.12 : (button.hovered ? 0.06 : 0)
        Behavior on opacity { NumberAnimation { duration: Ui.fast } }
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: button.iconName
            size: 22
            color: Theme.Palette.textDim
        }
    }
    FocusRing { controlRadius: width / 2 }
}
