import QtQuick
import QtQuick.Controls.Basic
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// The floating add button: grows from nothing with a slight overshoot (320 ms) while it
// fades in (180 ms).
AbstractButton {
    id: fab
    property bool shown: false
    width: Ui.addButtonSize
    height: Ui.addButtonSize
    visible: shown || leaving.running
    hoverEnabled: true
    scale: 0
    opacity: 0
    Accessible.name: Texts.set.addExpense
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()

    onShownChanged: {
        if (shown) {
            leaving.stop()
            entering.restart()
        } else {
            entering.stop()
            leaving.restart()
        }
    }
    Component.onCompleted: if (shown) entering.restart()

    ParallelAnimation {
        id: entering
        NumberAnimation { target: fab; property: "scale"; from: 0; to: 1; duration: Ui.medium; easing.type: Easing.OutBack }
        NumberAnimation { target: fab; property: "opacity"; from: 0; to: 1; duration: Ui.fast; easing.type: Easing.OutCubic }
    }
    ParallelAnimation {
        id: leaving
        NumberAnimation { target: fab; property: "scale"; to: 0; duration: Ui.fast; easing.type: Easing.InCubic }
        NumberAnimation { target: fab; property: "opacity"; to: 0; duration: Ui.fast }
    }

    background: Rectangle {
        radius: 18
        color: fab.pressed ? Qt.darker(Theme.Palette.accent, 1.15)
             : fab.hovered ? Qt.lighter(Theme.Palette.accent, 1.08) : Theme.Palette.accent
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: "add"
            size: 28
            color: Theme.Palette.onAccent
        }
    }
    FocusRing { controlRadius: 18 }
}
