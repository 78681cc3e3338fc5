import QtQuick
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A short message at the bottom of its parent, gone by itself after a few seconds. Put it
// last in the parent, so it draws over the content, and call show(text).
Item {
    id: bar
    objectName: "messageBar"
    property string text
    property int duration: 4000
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
        width: Math.min(parent.width, label.implicitWidth + 40)
        height: label.implicitHeight + 28
        radius: 14
        color: Theme.Palette.surfaceHigh
        border.width: 1
        border.color: Theme.Palette.borderHover
        Text {
            id: label
            objectName: "messageText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, bar.width - 40)
            text: bar.text
            font: AppType.text(14, 600)
            color: Theme.Palette.text
            elide: Text.ElideRight
        }
    }
}
