pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// "Restore…": the snapshots, newest first, each with its moment and size. Choosing one asks
// first; the restore keeps a copy of the store as it is, replaces it and reloads the data.
// Up and Down move in the list, Enter or Space chooses, Escape goes back.
FocusScope {
    id: page
    objectName: "restorePage"

    function close() {
        if (page.StackView.view && page.StackView.view.currentItem === page)
            page.StackView.view.pop()
    }
    function choose(index) {
        const s = backups.snapshots[index]
        if (s && !backups.restoring)
            confirm.ask(s.fileName, backups.confirmText(s.fileName))
    }

    Keys.onEscapePressed: close()

    BackupModel {
        id: backups
        objectName: "restoreBackups"
        onRestoreFinished: function (ok, message) {
            confirm.close()
            messageBar.show(message)
            list.forceActiveFocus()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.Palette.bg
    }

    PageTopBar {
        id: topBar
        title: Texts.set.restoreTitle
        onBack: page.close()
    }

    ListView {
        id: list
        objectName: "snapshotList"
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: Math.min(page.width - 2 * 20, 640)
        x: (page.width - width) / 2
        topMargin: 8
        bottomMargin: 20
        spacing: 10
        clip: true
        focus: true
        keyNavigationEnabled: true
        // A list read anew starts at its first row.
        onCountChanged: if (count > 0 && (currentIndex < 0 || currentIndex >= count)) currentIndex = 0
        boundsBehavior: Flickable.StopAtBounds
        model: backups.snapshots
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Accessible.role: Accessible.List
        Accessible.name: Texts.set.restoreTitle
        Keys.onReturnPressed: page.choose(currentIndex)
        Keys.onEnterPressed: page.choose(currentIndex)
        Keys.onSpacePressed: page.choose(currentIndex)

        delegate: AbstractButton {
            id: row
            objectName: "snapshot-" + index
            required property var modelData
            required property int index
            width: ListView.view.width
            implicitHeight: 64
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            readonly property bool current: ListView.isCurrentItem && list.activeFocus
            text: modelData.spoken
            Accessible.role: Accessible.Button
            Accessible.name: modelData.spoken
            Accessible.onPressAction: page.choose(index)
            onClicked: {
                list.currentIndex = index
                page.choose(index)
            }
            background: Rectangle {
                radius: 16
                color: row.hovered || row.current ? Theme.Palette.surfaceHigh : Theme.Palette.surface
                border.width: row.current ? 2 : 1
                border.color: row.current ? Theme.Palette.accent : Theme.Palette.border
            }
            contentItem: Item {
                Icon {
                    id: icon
                    x: 16
                    name: row.modelData.beforeRestore ? "schedule" : "check_circle"
                    size: 20
                    color: row.modelData.beforeRestore ? Theme.Palette.amber : Theme.Palette.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    x: icon.x + icon.width + 12
                    width: parent.width - x - sizeLabel.width - 32
                    spacing: 2
                    anchors.verticalCenter: parent.verticalCenter
                    ScaledText {
                        width: parent.width
                        size: 14
                        weight: 600
                        elide: Text.ElideRight
                        color: Theme.Palette.text
                        text: row.modelData.when
                    }
                    ScaledText {
                        visible: row.modelData.beforeRestore
                        width: parent.width
                        size: 12
                        elide: Text.ElideRight
                        color: Theme.Palette.muted
                        text: Texts.set.beforeRestoreCopy
                    }
                }
                ScaledText {
                    id: sizeLabel
                    x: parent.width - width - 16
                    size: 13
                    weight: 500
                    color: Theme.Palette.textDim
                    text: row.modelData.size
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    EmptyState {
        objectName: "noSnapshots"
        visible: list.count === 0
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        centered: true
        iconName: "schedule"
        title: Texts.set.noBackupYet
        message: backups.available ? Texts.set.backupsNote : Texts.set.backupsUnavailable
    }

    ConfirmRestore {
        id: confirm
        signedIn: backups.signedIn
        busy: backups.restoring
        onConfirmed: function (fileName) { backups.restore(fileName) }
        onClosed: list.forceActiveFocus()
    }

    MessageBar { id: messageBar }

    Component.onCompleted: {
        backups.refresh()
        list.forceActiveFocus()
    }
}
