import QtQuick
import QtQuick.Controls.Basic
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// One priority of the add-plan sheet: tinted in its colour when chosen. A radio button, so
// that screen readers read it as one choice of three whenever they start.
RadioButton {
    id: chip
    property color color: Theme.Palette.violet
    property bool selected: false

    hoverEnabled: true
    topPadding: 10
    bottomPadding: 10
    leftPadding: 8
    rightPadding: 8
    spacing: 0
    indicator: Item {}
    autoExclusive: false
    // The owner decides: the chip shows what it keeps, not the click.
    checked: selected
    onClicked: checked = Qt.binding(() => chip.selected)
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()
    Accessible.onToggleAction: clicked()

    background: Rectangle {
        radius: 12
        color: chip.selected ? Theme.Palette.tint(chip.color, 0.16) : Theme.Palette.surfaceLow
        border.width: 1
        border.color: chip.selected ? chip.color : Theme.Palette.border
        Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
        Behavior on border.color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.Palette.text
            opacity: chip.pressed ? 0.08 : (chip.hovered ? 0.03 : 0)
        }
    }
    contentItem: ScaledText {
        size: 12.5
        weight: 700
        text: chip.text
        color: chip.selected ? chip.color : Theme.Palette.textDim
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
    }
    FocusRing { controlRadius: 12 }
}
