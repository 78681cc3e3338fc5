pragma ComponentBehavior: Bound
import QtQuick
import Dravik.Expenses
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// "Total:" and the day's sum per currency, for days with more than one expense.
Row {
    id: totals
    property list<feedAmount> entries
    property string label
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: SpokenNames.labelledAmounts(label, entries)
    Accessible.ignored: !visible
    Text {
        text: totals.label + ":"
        font: AppType.text(12)
        color: Theme.Palette.muted
        anchors.verticalCenter: parent.verticalCenter
    }
    Repeater {
        model: totals.entries
        AmountText {
            required property feedAmount modelData
            size: 13
            text: modelData.text
            color: Theme.Palette.textDim
            // The row itself: a repeated item has no parent yet while it is made.
            anchors.verticalCenter: totals.verticalCenter
        }
    }
}
