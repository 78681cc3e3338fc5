import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A selectable tag: its icon (or a dot when the key has none) and its name. A radio button
// to screen readers (one tag or none is chosen); a radio button's role also survives a
// screen reader that starts after the chip was made, which a role set here would not.
RadioButton {
    id: chip
    objectName: "tagChip"
    property tagValue tag
    property bool selected: false
    readonly property color tagColor: Theme.Palette.hexToColor(tag.color)
    readonly property string iconName: TagIcons.iconFor(tag.icon)

    hoverEnabled: true
    padding: 0
    leftPadding: 12
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    spacing: 0
    indicator: Item {}
    autoExclusive: false
    // The owner decides: the chip shows what it keeps, not the click.
    checked: selected
    onClicked: checked = Qt.binding(() => chip.selected)
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: tag.name
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 12
        color: chip.selected ? Theme.Palette.tint(chip.tagColor, 0.18) : Theme.Palette.surfaceLow
        border.width: 1
        border.color: chip.selected ? chip.tagColor : Theme.Palette.border
        Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
        Behavior on border.color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.Palette.text
            opacity: chip.pressed ? 0.08 : (chip.hovered ? 0.03 : 0)
        }
    }

    contentItem: Row {
        spacing: 6
        Icon {
            visible: chip.iconName.length > 0
            name: chip.iconName
            size: 16
            color: chip.tagColor
            anchors.verticalCenter: parent.verticalCenter
        }
        TagDot {
            visible: chip.iconName.length === 0
            color: chip.tagColor
            size: 8
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: chip.tag.name
            font: AppType.text(13, 600)
            color: chip.selected ? chip.tagColor : Theme.Palette.textDim
            anchors.verticalCenter: parent.verticalCenter
            Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
        }
    }
    FocusRing { controlRadius: 12 }
}
