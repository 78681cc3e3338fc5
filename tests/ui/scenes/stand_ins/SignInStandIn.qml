import QtQuick
import QtQuick.Controls.Basic
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// Stands in for the sign-in screen in tests of the window alone: the logo and the way on
// without signing in.
Rectangle {
    id: page
    objectName: "signInPage"
    color: Theme.Palette.bg

    Column {
        anchors.centerIn: parent
        spacing: 28
        width: Math.min(parent.width - 48, 380)

        TalloLogo {
            size: 72
            anchors.horizontalCenter: parent.horizontalCenter
        }
        DisplayText {
            size: 22
            text: "Dravik Finance"
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Button {
            id: skip
            objectName: "continueWithoutSignIn"
            width: parent.width
            text: Texts.set.continueWithoutSigningIn
            font: AppType.labelLarge
            padding: 16
            leftPadding: 24
            rightPadding: 24
            onClicked: TalloAppState.enterHome(true)
            Accessible.name: text
            Accessible.onPressAction: clicked()
            contentItem: Text {
                text: skip.text
                font: skip.font
                color: Theme.Palette.onAccent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 16
                color: skip.pressed ? Qt.darker(Theme.Palette.accent, 1.15)
                     : skip.hovered ? Qt.lighter(Theme.Palette.accent, 1.08) : Theme.Palette.accent
            }
            FocusRing { controlRadius: 16 }
        }
    }
}
