import Dravik
import QtQuick
import QtQuick.Controls.Basic

// The one window.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Dravik Finance"
    width: 1280
    height: 860
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    color: Palette.bg

    TalloApp {
        anchors.fill: parent
    }
}
