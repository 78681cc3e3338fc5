import QtQuick
import Dravik.Plans
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// The open plans' sums per priority: "Must do: 45 000 ₽ + $120", one line per priority
// that has an amount, flowing in rows; only a small gap when none has.
Item {
    id: totals
    objectName: "priorityTotals"
    property list<priorityTotalLine> lines
    implicitHeight: lines.length > 0 ? flow.implicitHeight + 6 : 4

    Flow {
        id: flow
        width: parent.width
        // 4 between rows; the 16 between lines is the 4 plus each line's right padding.
        spacing: 4
        visible: totals.lines.length > 0
        Repeater {
            model: totals.lines
            Row {
                id: line
                required property priorityTotalLine modelData
                rightPadding: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: line.modelData.spokenName
                Accessible.ignored: !visible
                ScaledText {
                    size: 12.5
                    weight: 600
                    text: line.modelData.label + ": "
                    color: Theme.Palette.priorityColor(line.modelData.priority)
                    anchors.baseline: sums.baseline
                }
                AmountText {
                    id: sums
                    size: 12.5
                    text: line.modelData.totalsText
                    color: Theme.Palette.textDim
                }
            }
        }
    }
}
