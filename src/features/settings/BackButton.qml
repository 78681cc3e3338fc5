import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// The back control of a full page's top bar.
AbstractButton {
    id: button
    objectName: "backButton"
    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    text: Texts.set.back
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    background: Rectangle {
        radius: 12
        color: button.pressed ? Theme.Palette.surfaceHigh
             : button.hovered ? Theme.Palette.surface : "transparent"
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: "arrow_back"
            size: 22
            color: Theme.Palette.text
        }
    }
    FocusRing { controlRadius: 12 }
}
