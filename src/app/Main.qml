import QtQuick
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Presentation

// The one window. Its first frame is the splash alone; the application (fonts, controls,
// the root and its gate) loads right after it, so the window shows at once.
Window {
    id: window
    objectName: "mainWindow"
    title: "Dravik Finance"
    // Size, place and minimum come from the session: what fits the screen, or last time's.
    width: 1280
    height: 860
    visible: true
    color: Theme.Palette.bg

    // Called after the first frame (and by the timer below when no frame comes, e.g. a
    // window that starts hidden).
    function startContent() {
        if (content.active)
            return
        TalloAppState.loadFonts()
        content.active = true
    }

    // The content's files, and the screens the gate may lead to, compiled by the engine's
    // loader thread while the first frame draws: the loaders below and in the gate then find
    // their types ready instead of loading them on the GUI thread.
    readonly property list<Component> prefetched: [
        Qt.createComponent("TalloApp.qml", Component.Asynchronous),
        Qt.createComponent(Navigation.source(Navigation.SignInScreen), Component.Asynchronous),
        Qt.createComponent("AppShell.qml", Component.Asynchronous)
    ]

    Splash {
        objectName: "startSplash"
        anchors.fill: parent
        visible: content.status !== Loader.Ready
    }

    Loader {
        id: content
        objectName: "appContent"
        anchors.fill: parent
        active: false
        source: "TalloApp.qml"
    }

    Timer {
        interval: 300
        running: true
        onTriggered: window.startContent()
    }
}
