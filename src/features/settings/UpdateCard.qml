import QtQuick
import QtQuick.Controls.Basic
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// Updates on the settings page: amber with "Update" once the framework has reported a newer
// version, else the latest-version line with "Check for updates".
GlassCard {
    id: card
    objectName: "updateCard"
    readonly property bool available: updates.available

    UpdateModel { id: updates }

    Item {
        width: parent.width
        height: Math.max(button.implicitHeight, label.implicitHeight)
        Icon {
            id: icon
            name: card.available ? "system_update_alt" : "verified"
            size: 20
            color: card.available ? Theme.Palette.amber : Theme.Palette.muted
            anchors.verticalCenter: parent.verticalCenter
        }
        ScaledText {
            id: label
            objectName: "updateStatus"
            x: icon.width + 12
            width: parent.width - x - button.width - 12
            size: 13.5
            weight: 600
            wrapMode: Text.WordWrap
            color: card.available ? Theme.Palette.amber : Theme.Palette.textDim
            text: updates.managedBySystem ? Texts.set.updatesBySystem
                : card.available ? Texts.set.updateAvailable : Texts.set.upToDate
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        SettingsButton {
            id: button
            objectName: "updateCardButton"
            visible: !updates.managedBySystem
            width: visible ? implicitWidth : 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            kind: card.available ? "filled" : "outlined"
            tint: card.available ? Theme.Palette.amber : Theme.Palette.textDim
            inkColor: Theme.Palette.onAmber
            text: card.available ? Texts.set.update : Texts.set.checkForUpdates
            onClicked: updates.checkForUpdates()
        }
    }
}
