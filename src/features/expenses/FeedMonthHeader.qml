pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Dravik.Expenses
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// "Spent in <month>" with the month arrows, the animated totals and the budget line.
GlassCard {
    id: header
    objectName: "monthHeader"
    property HomeModel model
    readonly property list<feedTotal> totals: model.totals
    radius: 20
    padding: 18
    implicitHeight: column.implicitHeight + 2 * padding

    ColumnLayout {
        id: column
        width: header.width - 2 * header.padding
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "monthTitle"
                Layout.fillWidth: true
                text: header.model.monthTitle
                font: AppType.text(14, 600)
                color: Theme.Palette.textDim
                elide: Text.ElideRight
            }
            MonthChevron {
                objectName: "previousMonth"
                iconName: "chevron_left"
                label: Texts.set.previousMonth
                onClicked: header.model.previousMonth()
            }
            MonthChevron {
                objectName: "nextMonth"
                iconName: "chevron_right"
                label: Texts.set.nextMonth
                onClicked: header.model.nextMonth()
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 18
            // The title with the final amounts, not the running ones.
            Accessible.role: Accessible.StaticText
            Accessible.name: SpokenNames.monthTotals(header.model.monthTitle, header.totals)
            Accessible.ignored: !visible
            // By position, so a new amount runs on from the one on screen instead of
            // rebuilding the total from 0.
            Repeater {
                model: header.totals.length
                FeedAnimatedTotal {
                    required property int index
                    // The count may drop before this delegate goes.
                    readonly property bool inRange: index < header.totals.length
                    amountMinor: inRange ? header.totals[index].amountMinor : 0
                    currency: inRange ? header.totals[index].currency : "RUB"
                }
            }
        }
        FeedBudgetLine {
            Layout.fillWidth: true
            lines: header.model.budgetLines
            tooltip: Texts.set.budgetTooltip
        }
    }
}
