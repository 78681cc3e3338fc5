import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// The card for grouped content: lifts by 2 and brightens under the pointer, clickable only
// when `tapEnabled` is set (connect `tapped`). A clickable card is a Tab stop too: Enter or
// Space taps it, Delete asks for its deletion (`deleteRequested`).
Item {
    id: card
    default property alias content: inner.data
    property real padding: 16
    property real radius: 20
    property bool tapEnabled: false
    readonly property bool hovered: hover.hovered
    signal tapped()
    signal deleteRequested()

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding

    // Black at 0.35, offset (0, 8), blur radius 18: a pre-blurred nine-patch (CardShadow)
    // stretched to the card, so it costs one shared texture and works on every renderer.
    BorderImage {
        id: shadow
        objectName: "cardShadow"
        readonly property int blur: 18
        readonly property int margin: CardShadow.margin(blur)
        readonly property int edge: Math.min(CardShadow.border(Math.round(card.radius), blur),
                                             Math.floor(width / 2), Math.floor(height / 2))
        x: -margin
        y: face.y + 8 - margin
        width: parent.width + 2 * margin
        height: parent.height + 2 * margin
        source: "image://shadow/" + Math.round(card.radius) + "/" + blur
        border.left: edge
        border.right: edge
        border.top: edge
        border.bottom: edge
        opacity: card.hovered ? 0.35 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
    }

    Rectangle {
        id: face
        width: parent.width
        height: parent.height
        y: card.hovered ? -2 : 0
        radius: card.radius
        color: card.hovered ? Theme.Palette.surfaceHigh : Theme.Palette.surface
        border.width: 1
        border.color: card.hovered ? Theme.Palette.borderHover : Theme.Palette.border
        Behavior on y { NumberAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
        Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: Theme.Palette.text
            opacity: tap.pressed ? 0.06 : 0
            visible: card.tapEnabled
            Behavior on opacity { NumberAnimation { duration: Ui.fast } }
        }

        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: card.padding
        }
    }

    activeFocusOnTab: tapEnabled
    Keys.onPressed: function (event) {
        if (!card.tapEnabled || event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            card.tapped()
        } else if (event.key === Qt.Key_Delete) {
            event.accepted = true
            card.deleteRequested()
        }
    }
    FocusRing { controlRadius: card.radius; active: card.tapEnabled }

    HoverHandler { id: hover }
    TapHandler {
        id: tap
        enabled: card.tapEnabled
        onTapped: card.tapped()
    }
}
