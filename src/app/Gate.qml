import Dravik
import QtQuick

// The entry gate: a splash while the decision loads, then the sign-in page or the shell.
// An error in the decision leads to the shell.
Item {
    id: gate
    objectName: "gate"
    signal openSettings()

    readonly property int entry: TalloAppState.entry

    Loader {
        id: loader
        anchors.fill: parent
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
            // The sign-in screen, once built, takes the place of the entry page.
            source: ShellSections.moduleFile("LoginScreen.qml")
            sourceComponent: source.toString().length > 0 ? undefined : entryPage
            Component {
                id: entryPage
                EntryPage {}
            }
        }
    }
    Component {
        id: shell
        AppShell {
            onOpenSettings: gate.openSettings()
        }
    }
}
