import QtQuick
import QtQuick.Layouts
import Dravik.Expenses
import Dravik.Presentation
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
    // The list this card scrolls in: only its rows in view are made, as a day can hold
    // hundreds.
    property Flickable viewport: null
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
        LazyRows {
            // The last row's gap is not the card's.
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(0, implicitHeight - 2)
            viewport: card.viewport
            model: card.rows
            delegate: Item {
                id: slot
                // The role, handed on to the tile as it is.
                required property var expense
                width: ListView.view ? ListView.view.width : 0
                // The 2 between rows goes with its row, so a row closing its gap takes it
                // along and the card does not jump when the row then leaves the list.
                height: tile.implicitHeight + 2 * tile.openness
                ExpenseTile {
                    id: tile
                    width: slot.width
                    expense: slot.expense
                    projected: false
                }
            }
        }
    }
}
