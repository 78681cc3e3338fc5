import QtQuick
import QtQuick.Layouts
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// One tag's part of a card: icon, name and amount over a track whose fill grows to the
// tag's share. Shown after `delay`: a 320 ms fade while the fill runs from 0 over 550 ms; a
// later change of the share runs on from where the fill is.
Item {
    id: bar
    objectName: "tagBar"
    property string label
    property string iconKey
    property color color: Theme.Palette.muted
    property string amountText
    property real share: 0
    property int delay: 0
    property string spokenName
    // The fill's part of the track, 0 to 1.
    property real shown: 0
    property bool entered: false

    implicitHeight: column.implicitHeight + 12
    opacity: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: spokenName
    Accessible.ignored: !visible

    Behavior on shown {
        enabled: bar.entered
        NumberAnimation { duration: Ui.slow; easing.type: Easing.OutCubic }
    }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: Ui.motion ? Math.max(0, bar.delay) : 0 }
        ScriptAction { script: { bar.entered = true; bar.shown = Qt.binding(() => bar.share) } }
        NumberAnimation { target: bar; property: "opacity"; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
    }

    ColumnLayout {
        id: column
        width: bar.width
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Icon {
                name: TagIcons.iconOrTag(bar.iconKey)
                size: 14
                color: bar.color
            }
            Text {
                objectName: "tagBarLabel"
                Layout.fillWidth: true
                text: bar.label
                font: AppType.text(13, 600)
                color: Theme.Palette.textDim
                elide: Text.ElideRight
            }
            AmountText {
                size: 13
                text: bar.amountText
                color: Theme.Palette.text
            }
        }
        Item {
            id: track
            Layout.fillWidth: true
            implicitHeight: 8
            Rectangle {
                anchors.fill: parent
                radius: 4
                color: Theme.Palette.surfaceLow
            }
            // The glow: the fill's shape in its colour, blurred by 6, at 0.35.
            BorderImage {
                readonly property int blur: 6
                readonly property int margin: CardShadow.margin(blur)
                readonly property int edge: Math.min(CardShadow.border(4, blur),
                                                     Math.floor(width / 2), Math.floor(height / 2))
                x: -margin
                y: -margin
                width: fill.width + 2 * margin
                height: fill.height + 2 * margin
                visible: fill.width > 0
                opacity: 0.35
                source: CardShadow.tinted(4, blur, bar.color)
                border.left: edge
                border.right: edge
                border.top: edge
                border.bottom: edge
            }
            Rectangle {
                id: fill
                objectName: "tagBarFill"
                width: track.width * Math.max(0, Math.min(1, bar.shown))
                height: parent.height
                radius: 4
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.Palette.tint(bar.color, 0.65) }
                    GradientStop { position: 1; color: bar.color }
                }
            }
        }
    }
}
