import QtQuick
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// Shown while the entry decision is loading.
Rectangle {
    objectName: "splash"
    color: Theme.Palette.bg
    TalloLogo {
        anchors.centerIn: parent
        size: 64
    }
}
