import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// One filter choice: tinted while chosen.
AbstractButton {
    id: chip
    property bool chosen: false
    property color tint: Theme.Palette.accent

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 34
    implicitWidth: label.implicitWidth + 28
    font: AppType.text(13, 600)
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: chosen
    Accessible.name: text
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()
    Accessible.onToggleAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 17
        color: chip.chosen ? Theme.Palette.tint(chip.tint, 0.22)
             : chip.hovered ? Theme.Palette.surface : Theme.Palette.surfaceLow
        border.width: 1
        border.color: chip.chosen ? chip.tint : Theme.Palette.border
        Behavior on color { ColorAnimation { duration: Ui.fast } }
    }
    contentItem: Text {
        id: label
        text: chip.text
        font: chip.font
        color: chip.chosen ? chip.tint : Theme.Palette.textDim
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    FocusRing { controlRadius: 17 }
}
