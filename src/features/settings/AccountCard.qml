pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Dravik.Presentation
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// Account and sync: the status, the signed-in or signed-out form, and the folded server
// address. `signInRequested` asks the page to open the sign-in screen.
GlassCard {
    id: card
    objectName: "accountCard"
    readonly property alias account: account
    signal signInRequested()

    AccountModel {
        id: account
    }

    // The server field is filled the first time "Advanced" opens; later openings leave it.
    property bool serverFilled: false
    function saveServer() {
        account.saveServerUrl(serverField.text)
    }
    Connections {
        target: account
        function onServerUrlRead(url) {
            if (!card.serverFilled) {
                card.serverFilled = true
                serverField.text = url
            }
        }
    }

    // Opens a row the server would not take in the sheet that edits it.
    function editRefused(row) {
        if (row.kind === "expense")
            Navigation.openSheet(Navigation.QuickAddSheet, card, { "edit": row.record })
        else if (row.kind === "plan")
            Navigation.openSheet(Navigation.AddPlanSheet, card, { "edit": row.record })
    }

    readonly property color statusColor: account.statusTone === "accent" ? Theme.Palette.accent
                                       : account.statusTone === "rose" ? Theme.Palette.rose
                                       : Theme.Palette.muted

    Column {
        width: parent.width
        spacing: 12

        Row {
            width: parent.width
            spacing: 10
            CardTitle {
                id: title
                text: Texts.set.account
                anchors.verticalCenter: parent.verticalCenter
            }
            Row {
                objectName: "syncStatus"
                visible: account.signedIn
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: statusText.text
                Accessible.ignored: !visible
                Rectangle {
                    width: 8
                    height: 8
                    radius: 4
                    color: card.statusColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                ScaledText {
                    id: statusText
                    objectName: "syncStatusText"
                    text: account.statusText
                    size: 12.5
                    weight: 500
                    color: card.statusColor
                    width: Math.min(implicitWidth, card.width - 2 * card.padding - title.width - 30)
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        // Signed in.
        Column {
            objectName: "signedInForm"
            width: parent.width
            spacing: 12
            visible: account.signedIn
            Row {
                width: parent.width
                spacing: 8
                Icon {
                    name: "check_circle"
                    size: 18
                    color: Theme.Palette.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                ScaledText {
                    objectName: "signedInAs"
                    width: parent.width - 26
                    size: 13.5
                    weight: 500
                    color: Theme.Palette.textDim
                    elide: Text.ElideMiddle
                    text: account.email.length > 0 ? Texts.set.signedInAs(account.email) : Texts.set.syncOk
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
            }
            // What the status alone does not say: why syncs keep failing, when the last one
            // went through, and what waits to go out.
            Column {
                width: parent.width
                spacing: 4
                visible: account.failureText.length > 0 || account.lastSyncedText.length > 0
                         || account.pendingText.length > 0
                Repeater {
                    model: [
                        { "name": "syncFailure", "text": account.failureText, "rose": true },
                        { "name": "lastSynced", "text": account.lastSyncedText, "rose": false },
                        { "name": "pendingChanges", "text": account.pendingText, "rose": false }
                    ]
                    ScaledText {
                        required property var modelData
                        objectName: modelData.name
                        visible: text.length > 0
                        width: parent.width
                        size: 12.5
                        weight: modelData.rose ? 600 : 500
                        color: modelData.rose ? Theme.Palette.rose : Theme.Palette.muted
                        wrapMode: Text.WordWrap
                        text: modelData.text
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.ignored: !visible
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 10
                SettingsButton {
                    objectName: "syncNowButton"
                    width: (parent.width - 10) / 2
                    text: Texts.set.syncNow
                    onClicked: account.syncNow()
                }
                SettingsButton {
                    objectName: "signOutButton"
                    width: (parent.width - 10) / 2
                    kind: "outlined"
                    tint: Theme.Palette.textDim
                    text: Texts.set.signOut
                    onClicked: account.signOut()
                }
            }
        }

        // Signed out.
        Column {
            objectName: "signedOutForm"
            width: parent.width
            spacing: 12
            visible: !account.signedIn
            ScaledText {
                width: parent.width
                size: 12.5
                color: Theme.Palette.muted
                wrapMode: Text.WordWrap
                text: Texts.set.notSignedIn
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
            }
            SettingsButton {
                objectName: "signInButton"
                width: parent.width
                iconName: "alternate_email"
                text: Texts.set.signInWithEmail
                onClicked: card.signInRequested()
            }
        }

        // The rows the server would not take: kept here as written, each with its reason and a
        // way to open it for editing; once changed, it is tried again.
        Column {
            objectName: "refusedRows"
            width: parent.width
            spacing: 8
            visible: account.refusedRows.length > 0
            ScaledText {
                objectName: "refusedTitle"
                width: parent.width
                size: 13.5
                weight: 700
                color: Theme.Palette.rose
                wrapMode: Text.WordWrap
                text: account.refusedText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                Accessible.ignored: !parent.visible
            }
            Repeater {
                model: account.refusedRows
                Rectangle {
                    id: refusedRow
                    required property var modelData
                    required property int index
                    objectName: "refusedRow" + index
                    width: parent.width
                    height: rowContent.implicitHeight + 20
                    radius: 14
                    color: Theme.Palette.surfaceLow
                    border.width: 1
                    border.color: Theme.Palette.border
                    Item {
                        id: rowContent
                        x: 12
                        y: 10
                        width: parent.width - 24
                        implicitHeight: Math.max(texts.implicitHeight, editButton.visible ? editButton.implicitHeight : 0)
                        Column {
                            id: texts
                            width: parent.width - (editButton.visible ? editButton.width + 8 : 0)
                            spacing: 2
                            anchors.verticalCenter: parent.verticalCenter
                            ScaledText {
                                width: parent.width
                                size: 13.5
                                weight: 600
                                color: Theme.Palette.text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                text: refusedRow.modelData.title
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text + ". " + refusedRow.modelData.reason
                            }
                            ScaledText {
                                width: parent.width
                                size: 12
                                color: Theme.Palette.muted
                                wrapMode: Text.WordWrap
                                text: refusedRow.modelData.reason
                                Accessible.ignored: true
                            }
                        }
                        SettingsButton {
                            id: editButton
                            objectName: "editRefused" + refusedRow.index
                            visible: refusedRow.modelData.editable
                            kind: "text"
                            text: Texts.set.edit
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.name: Texts.set.editNamed(refusedRow.modelData.title)
                            onClicked: card.editRefused(refusedRow.modelData)
                        }
                    }
                }
            }
        }

        FoldableSection {
            id: advanced
            objectName: "advancedSection"
            width: parent.width
            title: Texts.set.advanced
            onOpened: if (!card.serverFilled) account.readServerUrl()

            Column {
                width: parent.width
                spacing: 6
                topPadding: 4
                ScaledText {
                    text: Texts.set.serverUrl
                    size: 12.5
                    weight: 600
                    color: Theme.Palette.textDim
                }
                TextField {
                    id: serverField
                    objectName: "serverField"
                    width: parent.width
                    placeholderText: Texts.set.serverUrlHint
                    placeholderTextColor: Theme.Palette.muted
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    font: AppType.text(14, 500)
                    color: Theme.Palette.text
                    selectByMouse: true
                    leftPadding: 14
                    rightPadding: 14
                    topPadding: 12
                    bottomPadding: 12
                    // Typing before the stored address arrives keeps what was typed.
                    onTextEdited: card.serverFilled = true
                    onAccepted: card.saveServer()
                    Accessible.name: Texts.set.serverUrl
                    Accessible.ignored: !advanced.expanded
                    background: Rectangle {
                        radius: 14
                        color: Theme.Palette.surfaceLow
                        border.width: serverField.activeFocus ? 1.4 : 1
                        border.color: serverField.activeFocus ? Theme.Palette.accent : Theme.Palette.border
                    }
                }
                Item {
                    width: parent.width
                    height: saveButton.implicitHeight
                    SettingsButton {
                        id: saveButton
                        objectName: "saveServerButton"
                        anchors.right: parent.right
                        kind: "text"
                        text: Texts.set.save
                        Accessible.ignored: !advanced.expanded
                        onClicked: card.saveServer()
                    }
                }
            }
        }
    }
}
