import QtQuick
import Dravik

// The entry gate: a splash while the decision loads, then the sign-in page or the shell.
// An error in the decision leads to the shell. A focus scope, so that the keyboard focus
// reaches the shell again when a page above the gate (Settings) closes.
FocusScope {
    id: gate
    objectName: "gate"
    signal openSettings()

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
            // The sign-in screen; the plain entry page where screens are left out (tests
            // of the window alone). Set once: giving a Loader both a source and a
            // component clears the source.
            Component.onCompleted: {
                const file = ShellSections.moduleFile("Auth/LoginScreen.qml")
                if (file.toString().length > 0)
                    setSource(file, { "completion": skipped => TalloAppState.enterHome(skipped) })
                else
                    sourceComponent = entryPage
            }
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
