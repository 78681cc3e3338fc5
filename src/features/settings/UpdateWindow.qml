import QtQuick
import QtQuick.Window
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// The update framework's own window after a check the person asked for: the newer version
// with a way to its page in the browser, or word that the installed one is the latest. It
// downloads and runs nothing.
Window {
    id: window
    objectName: "updateWindow"
    property bool available: false
    property string version
    property string installedVersion
    property url link

    title: Texts.set.updateWindowTitle
    width: 440
    height: Math.max(200, content.implicitHeight + 48)
    minimumWidth: 360
    minimumHeight: height
    color: Theme.Palette.surfaceLow
    flags: Qt.Dialog
    visible: true

    Item {
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: window.close()
    }

    Column {
        id: content
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 14

        Row {
            spacing: 14
            width: parent.width
            TalloLogo {
                size: 48
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                width: parent.width - 62
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: window.available ? Texts.set.newVersionAvailable : Texts.set.upToDate
                    font: AppType.text(16, 700)
                    color: window.available ? Theme.Palette.amber : Theme.Palette.text
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: window.available
                          ? Texts.set.newVersionDetails(window.version, window.installedVersion)
                          : Texts.set.latestVersionDetails(window.installedVersion)
                    font: AppType.text(13, 500)
                    color: Theme.Palette.textDim
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 10
            SettingsButton {
                kind: "text"
                tint: Theme.Palette.textDim
                text: window.available ? Texts.set.later : Texts.set.close
                onClicked: window.close()
            }
            SettingsButton {
                visible: window.available && UpdateLinks.canOpen(window.link)
                tint: Theme.Palette.amber
                inkColor: Theme.Palette.onAmber
                text: Texts.set.openReleasePage
                onClicked: {
                    UpdateLinks.open(window.link)
                    window.close()
                }
            }
        }
    }
}
