import QtQuick
import QtQuick.Controls.Basic
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// A full page whose screen is not built yet: a back button and its title.
Rectangle {
    id: page
    objectName: "placeholderPage"
    property string title
    signal back()
    color: Theme.Palette.bg

    Row {
        x: 16
        y: 16
        spacing: 8
        ToolButton {
            id: backButton
            objectName: "backButton"
            width: 40
            height: 40
            onClicked: page.back()
            FocusRing { controlRadius: 20 }
            Accessible.name: Texts.set.back
            Accessible.onPressAction: clicked()
            contentItem: Text {
                text: "\u2190"
                color: Theme.Palette.text
                font: AppType.titleLarge
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 12
                color: backButton.hovered ? Theme.Palette.surfaceHigh : "transparent"
            }
        }
        DisplayText {
            size: 22
            text: page.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Keys.onEscapePressed: page.back()
    Component.onCompleted: forceActiveFocus()
}
