pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// "Recently deleted": the expenses, payments and plans deleted in the last 30 days, newest
// first, each restorable alone or with the others selected. Up and Down move in the list,
// Space selects, Enter restores the row, Tab reaches "Restore selected", Escape goes back.
FocusScope {
    id: page
    objectName: "recentlyDeletedPage"

    function close() {
        if (page.StackView.view && page.StackView.view.currentItem === page)
            page.StackView.view.pop()
    }

    Keys.onEscapePressed: close()

    RecentlyDeletedModel {
        id: deleted
        objectName: "recentlyDeletedModel"
        onRestored: function (count) {
            messageBar.show(Texts.set.restoredCount(String(count)))
            list.forceActiveFocus()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.Palette.bg
    }

    PageTopBar {
        id: topBar
        title: Texts.set.recentlyDeleted
        onBack: page.close()
    }

    Item {
        id: head
        anchors.top: topBar.bottom
        width: list.width
        x: list.x
        height: Math.max(note.implicitHeight, restoreSelected.implicitHeight) + 8
        ScaledText {
            id: note
            width: parent.width - restoreSelected.width - 12
            size: 12.5
            color: Theme.Palette.muted
            wrapMode: Text.WordWrap
            text: Texts.set.recentlyDeletedNote
            anchors.verticalCenter: parent.verticalCenter
        }
        SettingsButton {
            id: restoreSelected
            objectName: "restoreSelectedButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.set.restoreSelected(String(deleted.selectedCount))
            enabled: deleted.selectedCount > 0 && !deleted.busy
            opacity: enabled ? 1 : 0.55
            onClicked: deleted.restoreSelected()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            KeyNavigation.tab: list
            KeyNavigation.backtab: list
        }
    }

    ListView {
        id: list
        objectName: "deletedList"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: Math.min(page.width - 2 * 20, 640)
        x: (page.width - width) / 2
        topMargin: 8
        bottomMargin: 20
        spacing: 8
        clip: true
        focus: true
        keyNavigationEnabled: true
        // A list read anew starts at its first row.
        onCountChanged: if (count > 0 && (currentIndex < 0 || currentIndex >= count)) currentIndex = 0
        boundsBehavior: Flickable.StopAtBounds
        model: deleted.rows
        reuseItems: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Accessible.role: Accessible.List
        Accessible.name: Texts.set.recentlyDeleted
        Keys.onSpacePressed: deleted.toggle(currentIndex)
        Keys.onReturnPressed: deleted.restoreRow(currentIndex)
        Keys.onEnterPressed: deleted.restoreRow(currentIndex)
        KeyNavigation.tab: restoreSelected
        KeyNavigation.backtab: restoreSelected

        delegate: Item {
            id: row
            objectName: "deleted-" + index
            required property int index
            required property string itemId
            required property string kind
            required property string kindText
            required property string title
            required property string amountText
            required property string dayText
            required property string deletedText
            required property bool selected
            required property string spoken
            width: ListView.view.width
            height: 68
            readonly property bool current: ListView.isCurrentItem && list.activeFocus
            readonly property color kindColor: kind === "payment" ? Theme.Palette.amber
                                             : kind === "plan" ? Theme.Palette.violet
                                             : Theme.Palette.accent

            Rectangle {
                anchors.fill: parent
                radius: 16
                color: hover.hovered || row.current ? Theme.Palette.surfaceHigh : Theme.Palette.surface
                border.width: row.current ? 2 : 1
                border.color: row.current ? Theme.Palette.accent : Theme.Palette.border
            }
            HoverHandler { id: hover }

            AbstractButton {
                id: check
                objectName: "select-" + row.index
                x: 10
                width: 36
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                checkable: true
                checked: row.selected
                text: Texts.set.selectRow(row.title)
                Accessible.role: Accessible.CheckBox
                Accessible.name: Texts.set.selectRow(row.spoken)
                Accessible.checkable: true
                Accessible.checked: row.selected
                Accessible.onToggleAction: deleted.toggle(row.index)
                Accessible.onPressAction: deleted.toggle(row.index)
                onClicked: {
                    list.currentIndex = row.index
                    deleted.toggle(row.index)
                }
                background: Item {}
                contentItem: Item {
                    Rectangle {
                        width: 20
                        height: 20
                        radius: 6
                        anchors.centerIn: parent
                        color: row.selected ? Theme.Palette.accent : "transparent"
                        border.width: 1.5
                        border.color: row.selected ? Theme.Palette.accent : Theme.Palette.muted
                        Icon {
                            visible: row.selected
                            anchors.centerIn: parent
                            name: "check"
                            size: 16
                            color: Theme.Palette.onAccent
                        }
                    }
                }
            }

            Column {
                x: check.x + check.width + 8
                width: amount.x - x - 12
                spacing: 3
                anchors.verticalCenter: parent.verticalCenter
                ScaledText {
                    width: parent.width
                    size: 14
                    weight: 600
                    elide: Text.ElideRight
                    color: Theme.Palette.text
                    text: row.title
                }
                Row {
                    spacing: 6
                    width: parent.width
                    ScaledText {
                        size: 12
                        weight: 600
                        color: row.kindColor
                        text: row.kindText
                    }
                    ScaledText {
                        width: parent.width - x
                        size: 12
                        elide: Text.ElideRight
                        color: Theme.Palette.muted
                        text: (row.dayText.length > 0 ? row.dayText + " · " : "") + row.deletedText
                    }
                }
            }
            ScaledText {
                id: amount
                x: restoreButton.x - width - 12
                size: 14
                weight: 700
                color: Theme.Palette.text
                text: row.amountText
                anchors.verticalCenter: parent.verticalCenter
            }
            SettingsButton {
                id: restoreButton
                objectName: "restore-" + row.index
                x: row.width - width - 10
                kind: "text"
                tint: Theme.Palette.accent
                focusPolicy: Qt.NoFocus
                text: Texts.set.restore
                enabled: !deleted.busy
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: Texts.set.restore + ": " + row.spoken
                onClicked: {
                    list.currentIndex = row.index
                    deleted.restoreRow(row.index)
                }
            }
        }
    }

    ScaledText {
        objectName: "deletedLoading"
        visible: deleted.loading && list.count === 0
        anchors.centerIn: list
        size: 13.5
        color: Theme.Palette.muted
        text: Texts.set.loading
    }

    EmptyState {
        objectName: "nothingDeleted"
        visible: !deleted.loading && list.count === 0
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        centered: true
        iconName: "delete"
        title: Texts.set.nothingDeleted
        message: Texts.set.nothingDeletedNote
    }

    MessageBar { id: messageBar }

    Component.onCompleted: list.forceActiveFocus()
}
