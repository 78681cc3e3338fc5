import QtQuick
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// Where a list has nothing to show: a breathing icon, a title and a message.
Item {
    id: empty
    property string iconName: "receipt_long"
    property string title
    property string message
    property bool centered: false

    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64
    // The width the texts may take: the block's, less its padding.
    readonly property real textWidth: Math.max(0, width - 64)

    // As small as its content and always centred across; the flag centres it down too.
    Column {
        id: column
        objectName: "emptyBlock"
        x: (empty.width - width) / 2
        y: (empty.centered ? (empty.height - height) / 2 : 32) + slide * height
        spacing: 10
        opacity: 0
        property real slide: 0.05

        Icon {
            id: icon
            anchors.horizontalCenter: parent.horizontalCenter
            name: empty.iconName
            size: 56
            color: Theme.Palette.muted
            // Breathes 1.0 -> 1.08 -> 1.0 every 3.2 s, eased in and out. Stepped from a timer
            // (25 a second is smooth at this size) so an idle empty list does not have the
            // window drawn every frame, and not at all while the window cannot be seen.
            ShownTimer {
                interval: 40
                running: true
                onTriggered: {
                    const t = (Date.now() % 3200) / 1600 // 0..2: up, then down
                    const x = t < 1 ? t : 2 - t
                    const eased = x < 0.5 ? 2 * x * x : 1 - Math.pow(-2 * x + 2, 2) / 2
                    icon.scale = 1 + 0.08 * eased
                }
            }
        }
        Text {
            objectName: "emptyTitle"
            width: Math.min(implicitWidth, empty.textWidth)
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: empty.title
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            font: AppType.headlineSmall
            color: Theme.Palette.text
            wrapMode: Text.WordWrap
        }
        Text {
            width: Math.min(implicitWidth, 360, empty.textWidth)
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: empty.message
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            font: AppType.bodyMedium
            color: Theme.Palette.textDim
            wrapMode: Text.WordWrap
        }

        ParallelAnimation {
            running: true
            NumberAnimation { target: column; property: "opacity"; from: 0; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
            NumberAnimation { target: column; property: "slide"; from: 0.05; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
        }
    }
}
