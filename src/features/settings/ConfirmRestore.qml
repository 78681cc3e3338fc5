import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// The question before a restore: what happens, and when signed in what sync brings back.
// Cancel has the focus first; `confirmed` carries the snapshot's file name.
Popup {
    id: popup
    objectName: "confirmRestore"
    property string fileName
    property string message
    property bool signedIn: false
    property bool busy: false
    signal confirmed(string fileName)

    function ask(name, text) {
        fileName = name
        message = text
        open()
        // Shown as focused: Enter keeps the store as it is.
        cancelButton.forceActiveFocus(Qt.TabFocusReason)
    }

    modal: true
    dim: true
    focus: true
    closePolicy: busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    padding: 20
    width: Math.min(460, (parent ? parent.width : 460) - 32)
    x: ((parent ? parent.width : width) - width) / 2
    y: ((parent ? parent.height : height) - height) / 2
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    background: Rectangle {
        radius: 24
        color: Theme.Palette.surfaceLow
        border.width: 1
        border.color: Theme.Palette.border
    }

    contentItem: Column {
        objectName: "confirmContent"
        spacing: 14
        Accessible.role: Accessible.Dialog
        Accessible.name: Texts.set.restoreConfirmTitle
        Text {
            objectName: "confirmTitle"
            width: parent.width
            text: Texts.set.restoreConfirmTitle
            font: AppType.text(17, 700)
            color: Theme.Palette.text
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ScaledText {
            objectName: "confirmText"
            width: parent.width
            size: 13.5
            color: Theme.Palette.textDim
            wrapMode: Text.WordWrap
            text: popup.message
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        ScaledText {
            objectName: "confirmSyncNote"
            visible: popup.signedIn
            width: parent.width
            size: 13.5
            weight: 600
            color: Theme.Palette.amber
            wrapMode: Text.WordWrap
            text: Texts.set.restoreSignedInNote
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
        }
        Row {
            spacing: 10
            anchors.right: parent.right
            SettingsButton {
                id: cancelButton
                objectName: "confirmCancel"
                kind: "outlined"
                tint: Theme.Palette.textDim
                text: Texts.set.cancel
                enabled: !popup.busy
                onClicked: popup.close()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                KeyNavigation.right: restoreButton
                KeyNavigation.tab: restoreButton
            }
            SettingsButton {
                id: restoreButton
                objectName: "confirmRestoreButton"
                tint: Theme.Palette.rose
                inkColor: Theme.Palette.bg
                text: Texts.set.restore
                enabled: !popup.busy
                onClicked: popup.confirmed(popup.fileName)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                KeyNavigation.left: cancelButton
                KeyNavigation.tab: cancelButton
            }
        }
    }
}
