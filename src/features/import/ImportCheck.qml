import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A yes/no setting of the sheet.
CheckBox {
    id: check
    font: AppType.text(13.5, 500)
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Keys.onReturnPressed: toggle()
    Keys.onEnterPressed: toggle()
    indicator: Rectangle {
        x: check.leftPadding
        y: (check.height - height) / 2
        implicitWidth: 20
        implicitHeight: 20
        radius: 6
        color: check.checked ? Theme.Palette.accent : "transparent"
        border.width: check.visualFocus ? 2 : 1
        border.color: check.visualFocus || check.checked ? Theme.Palette.accent : Theme.Palette.borderHover
        Icon {
            anchors.centerIn: parent
            visible: check.checked
            name: "check"
            size: 16
            color: Theme.Palette.onAccent
        }
    }
    contentItem: Text {
        leftPadding: check.indicator.width + 10
        text: check.text
        font: check.font
        color: Theme.Palette.text
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
    }
}
