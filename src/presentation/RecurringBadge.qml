import QtQuick
import QtQuick.Controls.Basic
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// The amber "recurring" pill of an expense row.
Rectangle {
    id: badge
    property string label
    property string tooltip

    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 4
    radius: 6
    color: Theme.Palette.tint(Theme.Palette.amber, 0.15)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        Icon {
            name: "repeat"
            size: 11
            color: Theme.Palette.amber
            anchors.verticalCenter: parent.verticalCenter
        }
        ScaledText {
            text: badge.label
            size: 10.5
            weight: 700
            color: Theme.Palette.amber
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    HoverHandler { id: hover }
    AppToolTip {
        shown: hover.hovered && badge.tooltip.length > 0
        delay: 600
        text: badge.tooltip
    }
}
