import QtQuick
import Dravik
import Dravik.Presentation

// The entry gate: a splash while the decision loads, then the sign-in page or the shell.
// An error in the decision leads to the shell. A focus scope, so that the keyboard focus
// reaches the shell again when a page above the gate (Settings) closes.
FocusScope {
    id: gate
    objectName: "gate"
    signal openSettings()
    signal openSearch()

    readonly property int entry: TalloAppState.entry

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: gate.entry === TalloAppState.Loading ? splash
                       : gate.entry === TalloAppState.Login ? signIn
                       : shell
    }

    Component {
        id: splash
        Splash {}
    }
    Component {
        id: signIn
        Loader {
            id: signInLoader
            source: Navigation.source(Navigation.SignInScreen)
            // The screen only says it is done (`finished(skipped)`); entering home is the
            // gate's business.
            Connections {
                target: signInLoader.item
                ignoreUnknownSignals: true
                function onFinished(skipped: bool) { TalloAppState.enterHome(skipped) }
            }
        }
    }
    // By its file, as the sign-in screen: the shell's types (its sections, sheets and their
    // modules) then load only when the gate leads there, not on the way to the sign-in page.
    // A Loader makes this one, and Qt 6.4's Loader refuses components bound to their file
    // (ComponentBehavior: Bound), so the linter cannot know that `gate` is this file's.
    Component {
        id: shell
        Loader {
            id: shellLoader
            focus: true
            source: "AppShell.qml"
            Connections {
                target: shellLoader.item
                ignoreUnknownSignals: true
                // qmllint disable unqualified
                function onOpenSettings() { gate.openSettings() }
                function onOpenSearch() { gate.openSearch() }
                // qmllint enable unqualified
            }
        }
    }
}
