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
    // A Loader makes this one, and Qt 6.4's Loader refuses components bound to their file (ComponentBehavior: Bound),
    // so the linter cannot know that `gate` is this file's.
    Component {
        id: shell
        AppShell {
            // qmllint disable unqualified
            onOpenSettings: gate.openSettings()
            onOpenSearch: gate.openSearch()
            // qmllint enable unqualified
        }
    }
}
