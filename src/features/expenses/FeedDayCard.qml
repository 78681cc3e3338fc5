import Dravik
import QtQuick
import QtQuick.Layouts

// One day of the feed: its label, its totals when it holds more than one expense, and its
// expense rows.
GlassCard {
    id: card
    objectName: "dayCard"
    property var day: ({})
    property var texts
    radius: 20
    padding: 10
    implicitHeight: column.implicitHeight + 2 * padding

    ColumnLayout {
        id: column
        width: card.width - 2 * card.padding
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            Text {
                objectName: "dayLabel"
                Layout.fillWidth: true
                text: card.day.label || ""
                font: AppType.text(13, 700)
                color: Palette.textDim
                elide: Text.ElideRight
            }
            FeedDayTotals {
                visible: (card.day.totals || []).length > 0
                entries: card.day.totals || []
                label: card.texts.total
            }
        }
        Repeater {
            model: card.day.expenses || []
            ExpenseTile {
                Layout.fillWidth: true
                expense: modelData
                projected: false
            }
        }
    }
}
