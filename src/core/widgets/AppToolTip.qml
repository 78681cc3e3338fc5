import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// The one tooltip of the app, in the dark theme: declare it inside its owner with `shown`
// bound to the owner's hover. Pressing the owner (which may open a popup) or a move of the
// keyboard focus (a sheet or picker taking it) hides it until the pointer has left, so it
// never sits over a popup it does not belong to.
ToolTip {
    id: tip
    // The owner's wish, usually its hover.
    property bool shown: false
    property bool suppressed: false
    visible: shown && !suppressed && text.length > 0
    onShownChanged: if (!shown) suppressed = false

    Connections {
        target: tip.parent
        ignoreUnknownSignals: true
        function onPressedChanged() { tip.suppressed = true }
    }

    padding: 0
    topPadding: 7
    bottomPadding: 7
    leftPadding: 10
    rightPadding: 10
    margins: 8
    background: Rectangle {
        radius: 10
        color: Theme.Palette.surfaceHigh
        border.width: 1
        border.color: Theme.Palette.borderHover
    }
    contentItem: Text {
        text: tip.text
        font: AppType.text(12.5, 600)
        color: Theme.Palette.text
        wrapMode: Text.Wrap
        // A popup opening takes the keyboard focus.
        Window.onActiveFocusItemChanged: tip.suppressed = true
    }
}
