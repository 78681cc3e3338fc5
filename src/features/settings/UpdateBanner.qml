import QtQuick
import QtQuick.Controls.Basic
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// The strip at the top of the shell while a newer version is known; no space otherwise.
Item {
    id: banner
    objectName: "updateBanner"
    readonly property bool available: updates.available

    UpdateModel { id: updates }

    implicitHeight: available ? strip.implicitHeight : 0
    height: implicitHeight
    visible: available
    Accessible.ignored: !visible

    Rectangle {
        id: strip
        width: parent.width
        implicitHeight: Math.max(label.implicitHeight, button.implicitHeight) + 16
        color: Theme.Palette.tint(Theme.Palette.amber, 0.12)

        Icon {
            id: icon
            x: 16
            name: "system_update_alt"
            size: 18
            color: Theme.Palette.amber
            anchors.verticalCenter: parent.verticalCenter
        }
        ScaledText {
            id: label
            objectName: "updateBannerText"
            x: icon.x + icon.width + 10
            width: button.x - x - 8
            size: 13.5
            weight: 600
            color: Theme.Palette.amber
            elide: Text.ElideRight
            text: Texts.set.updateAvailable
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: label.text
            Accessible.ignored: !banner.visible
        }
        SettingsButton {
            id: button
            objectName: "updateBannerButton"
            x: parent.width - width - 12
            anchors.verticalCenter: parent.verticalCenter
            kind: "text"
            tint: Theme.Palette.amber
            text: Texts.set.update
            Accessible.ignored: !banner.visible
            onClicked: updates.checkForUpdates()
        }
    }
}
