import QtQuick
import QtQuick.Controls.Basic
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// Backups on the settings page: the newest snapshot, "Back up now" with its progress, a
// failed snapshot's reason, "Restore…" (a page listing the snapshots) and the way to the
// recently deleted rows. `stack` is the page stack those pages are pushed on.
GlassCard {
    id: card
    objectName: "backupCard"
    property var stack
    readonly property alias backups: backups

    function openPage(file) {
        if (card.stack)
            card.stack.push(Qt.resolvedUrl(file))
    }

    BackupModel {
        id: backups
    }

    Column {
        width: parent.width
        spacing: 12

        CardTitle { text: Texts.set.backups }

        ScaledText {
            objectName: "backupStatus"
            width: parent.width
            size: 13.5
            weight: 600
            wrapMode: Text.WordWrap
            color: Theme.Palette.textDim
            text: backups.statusText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Rectangle {
            objectName: "backupProgress"
            visible: backups.running
            width: parent.width
            height: 4
            radius: 2
            color: Theme.Palette.border
            Accessible.role: Accessible.ProgressBar
            Accessible.name: backups.statusText
            Accessible.ignored: !visible
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, backups.progress))
                height: parent.height
                radius: 2
                color: Theme.Palette.accent
            }
        }

        ScaledText {
            objectName: "backupError"
            visible: text.length > 0
            width: parent.width
            size: 12.5
            weight: 500
            wrapMode: Text.WordWrap
            color: Theme.Palette.rose
            text: backups.errorText
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Accessible.ignored: !visible
        }

        ScaledText {
            width: parent.width
            size: 12.5
            color: Theme.Palette.muted
            wrapMode: Text.WordWrap
            text: Texts.set.backupsNote
        }

        Row {
            width: parent.width
            spacing: 10
            SettingsButton {
                objectName: "backUpNowButton"
                width: (parent.width - 10) / 2
                text: Texts.set.backUpNow
                enabled: backups.available && !backups.running && !backups.restoring
                onClicked: backups.backUpNow()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            SettingsButton {
                objectName: "restoreButton"
                width: (parent.width - 10) / 2
                kind: "outlined"
                tint: Theme.Palette.textDim
                text: Texts.set.restoreEllipsis
                enabled: backups.available && !backups.running && !backups.restoring
                onClicked: card.openPage("RestorePage.qml")
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }

        SettingsButton {
            objectName: "recentlyDeletedButton"
            kind: "text"
            tint: Theme.Palette.textDim
            iconName: "delete"
            text: Texts.set.recentlyDeleted
            onClicked: card.openPage("RecentlyDeletedPage.qml")
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }
}
