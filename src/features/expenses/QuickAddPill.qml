import QtQuick
import QtQuick.Controls.Basic
import Dravik.Expenses
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// A rounded pill of the quick-add sheet: icon, label, and an optional clear cross. Amber
// while active.
AbstractButton {
    id: pill
    property string iconName
    property string label
    property bool active: false
    property bool clearable: false
    property string tooltip
    // The screen reader's name of the clear cross.
    property string clearLabel
    signal cleared()
    Accessible.name: label
    Accessible.description: tooltip
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()

    readonly property color tone: active ? Theme.Palette.amber : Theme.Palette.textDim
    implicitHeight: 44
    hoverEnabled: true

    background: Rectangle {
        radius: 12
        color: Theme.Palette.surfaceLow
        border.width: 1
        border.color: pill.active ? Theme.Palette.tint(Theme.Palette.amber, 0.5) : Theme.Palette.border
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.Palette.text
            opacity: pill.pressed ? 0.07 : (pill.hovered ? 0.03 : 0)
        }
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 6
            Icon {
                id: icon
                name: pill.iconName
                size: 16
                color: pill.tone
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "pillLabel"
                width: Math.min(implicitWidth, pill.availableWidth - icon.width - 6 - (clear.visible ? clear.width + 6 : 0))
                text: pill.label
                font: AppType.text(13, 600)
                color: pill.tone
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
            // A button of its own: it takes the press, so the pill's click does not follow.
            AbstractButton {
                id: clear
                objectName: "pillClear"
                visible: pill.clearable
                Accessible.role: Accessible.Button
                Accessible.name: pill.clearLabel
                Accessible.ignored: !visible
                Accessible.onPressAction: pill.cleared()
                implicitWidth: 14
                implicitHeight: 14
                focusPolicy: Qt.NoFocus
                anchors.verticalCenter: parent.verticalCenter
                contentItem: Icon { name: "close"; size: 14; color: Theme.Palette.muted }
                onClicked: pill.cleared()
            }
        }
    }
    AppToolTip { shown: pill.hovered; delay: 600; text: pill.tooltip }
    // The small cross's keyboard path.
    Keys.onDeletePressed: if (clearable) cleared()
    FocusRing { controlRadius: 12 }
}
