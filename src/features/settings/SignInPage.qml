import QtQuick
import QtQuick.Controls.Basic
import Dravik.Auth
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

    LoginScreen {
        anchors.fill: parent
        showSkip: false
        focus: true
        onFinished: page.close()
    }
    BackButton {
        x: 12
        y: 12
        onClicked: page.close()
    }
}
