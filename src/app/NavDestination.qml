import QtQuick
import QtQuick.Controls.Basic
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// One destination of the rail or the bottom bar: icon in a pill, label below.
AbstractButton {
    id: dest
    property string label
    property string iconName
    property bool selected: false
    hoverEnabled: true
    height: 60
    // The copy in the layout not shown stays out of the tree.
    Accessible.name: label
    Accessible.selected: selected
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()

    contentItem: Item {
        Rectangle {
            id: pill
            width: 56
            height: 32
            radius: 16
            anchors.horizontalCenter: parent.horizontalCenter
            y: 2
            color: dest.selected ? Theme.Palette.tint(Theme.Palette.accent, 0.14)
                 : dest.hovered ? Theme.Palette.tint(Theme.Palette.text, 0.05) : "transparent"
            Behavior on color { ColorAnimation { duration: Ui.fast } }
            FocusRing { target: dest; controlRadius: 16 }
            Icon {
                anchors.centerIn: parent
                name: dest.selected ? dest.iconName + "-fill" : dest.iconName
                size: 22
                color: dest.selected ? Theme.Palette.accent : Theme.Palette.textDim
            }
        }
        Text {
            anchors.top: pill.bottom
            anchors.topMargin: 4
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: dest.label
            font: AppType.labelMedium
            color: dest.selected ? Theme.Palette.text : Theme.Palette.textDim
            elide: Text.ElideRight
        }
    }
    background: null
}
