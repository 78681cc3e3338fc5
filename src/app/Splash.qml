import Dravik
import QtQuick

// Shown while the entry decision is loading.
Rectangle {
    objectName: "splash"
    color: Palette.bg
    TalloLogo {
        anchors.centerIn: parent
        size: 64
    }
}
