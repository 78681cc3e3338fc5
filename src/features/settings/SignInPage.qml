import QtQuick
import QtQuick.Controls.Basic
import Dravik.Presentation
import Dravik.Settings
import Dravik.Theme
import Dravik.Theme as Theme

// The sign-in screen as a full page over Settings, without its skip button. It closes once
// the person has signed in, or by its back control or Escape; `closed` tells the opener.
FocusScope {
    id: page
    objectName: "signInPage"
    signal closed()

    function close() {
        if (page.StackView.view && page.StackView.view.currentItem === page)
            page.StackView.view.pop()
        closed()
    }

    Keys.onEscapePressed: close()

    Loader {
        id: login
        anchors.fill: parent
        focus: true
        Component.onCompleted: setSource(Navigation.source(Navigation.SignInScreen), { "showSkip": false })
        // The screen says it is done with `finished(skipped)`.
        Connections {
            target: login.item
            ignoreUnknownSignals: true
            function onFinished() { page.close() }
        }
    }
    BackButton {
        x: 12
        y: 12
        onClicked: page.close()
    }
}
