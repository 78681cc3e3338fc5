import QtQuick
import QtQuick.Layouts
import Dravik.Expenses
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// One day of the feed: its label, its totals when it holds more than one expense, and its
// expense rows.
GlassCard {
    id: card
    objectName: "dayCard"
    property string label: ""
    // Empty for a day with a single expense.
    property list<feedAmount> totals
    // The day's rows, each with an `expense` role.
    property FeedRowsModel rows: null
    radius: 20
    padding: 10
    implicitHeight: column.implicitHeight + 2 * padding
    // A group named by its day, holding its total and rows.
    Accessible.role: Accessible.Grouping
    Accessible.name: label
    Accessible.ignored: !visible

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
                text: card.label
                font: AppType.text(13, 700)
                color: Theme.Palette.textDim
                elide: Text.ElideRight
            }
            FeedDayTotals {
                visible: card.totals.length > 0
                entries: card.totals
                label: Texts.set.total
            }
        }
        Repeater {
            model: card.rows
            ExpenseTile {
                required expense
                Layout.fillWidth: true
                projected: false
            }
        }
    }
}
