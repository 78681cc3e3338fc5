import QtQuick
import QtQuick.Controls.Basic
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// Stands in for a page above the shell (Settings) in tests of the window alone: a back
// button and a title.
Rectangle {
    id: page
    objectName: "pageStandIn"
    color: Theme.Palette.bg

    function back() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }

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
            text: Texts.set.settings
            Accessible.role: Accessible.Heading
            Accessible.name: text
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Keys.onEscapePressed: page.back()
    Component.onCompleted: forceActiveFocus()
}
