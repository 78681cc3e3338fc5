import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A short message at the bottom of its parent, gone by itself after a few seconds. Put it
// last in the parent, so it draws over the content, and call show(text). With `actionText`
// it carries a button too, which signals `actionTriggered`.
Item {
    id: bar
    objectName: "messageBar"
    property string text
    property int duration: 4000
    property string actionText
    signal actionTriggered()
    readonly property bool shown: state === "shown"

    function show(message) {
        text = message
        state = "shown"
        hideTimer.restart()
    }
    function hide() {
        state = ""
    }

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 16
    height: face.height
    z: 100
    visible: opacity > 0
    opacity: 0
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
    Accessible.ignored: !visible

    states: State {
        name: "shown"
        PropertyChanges { target: bar; opacity: 1 }
        PropertyChanges { target: slide; y: 0 }
    }
    transitions: Transition {
        NumberAnimation { properties: "opacity,y"; duration: Ui.fast; easing.type: Easing.OutCubic }
    }
    transform: Translate { id: slide; y: 12 }

    Timer {
        id: hideTimer
        interval: bar.duration
        onTriggered: bar.hide()
    }

    Rectangle {
        id: face
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, label.implicitWidth + 40 + (action.visible ? action.width + 8 : 0))
        height: label.implicitHeight + 28
        radius: 14
        color: Theme.Palette.surfaceHigh
        border.width: 1
        border.color: Theme.Palette.borderHover
        Text {
            id: label
            objectName: "messageText"
            anchors.verticalCenter: parent.verticalCenter
            x: 20
            width: Math.min(implicitWidth, face.width - 40 - (action.visible ? action.width + 8 : 0))
            text: bar.text
            font: AppType.text(14, 600)
            color: Theme.Palette.text
            elide: Text.ElideRight
        }
        AbstractButton {
            id: action
            objectName: "messageAction"
            visible: bar.actionText.length > 0
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: bar.actionText
            hoverEnabled: true
            // A click leaves the keyboard where it was: the bar goes, and with it the focus.
            focusPolicy: Qt.NoFocus
            leftPadding: 12
            rightPadding: 12
            topPadding: 6
            bottomPadding: 6
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.ignored: !visible || !bar.visible
            Accessible.onPressAction: clicked()
            onClicked: bar.actionTriggered()
            background: Rectangle {
                radius: 10
                color: Theme.Palette.tint(Theme.Palette.accent, action.pressed ? 0.22 : (action.hovered ? 0.18 : 0.12))
            }
            contentItem: Text {
                text: action.text
                font: AppType.text(14, 700)
                color: Theme.Palette.accent
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
