import QtQuick
import QtQuick.Controls.Basic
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
        language: Texts.language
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
