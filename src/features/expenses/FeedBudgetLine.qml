pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Dravik.Expenses
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// What is left of each monthly limit, per day; an overrun in rose.
Flow {
    id: line
    property list<feedBudget> lines
    property string tooltip
    spacing: 14
    visible: lines.length > 0

    Repeater {
        model: line.lines
        Item {
            id: entry
            required property feedBudget modelData
            implicitWidth: row.implicitWidth
            implicitHeight: row.implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: entry.modelData.text
            Accessible.description: line.tooltip
            Accessible.ignored: !visible
            Row {
                id: row
                spacing: 5
                Icon {
                    name: entry.modelData.over ? "error" : "flag"
                    size: 13
                    color: entry.modelData.over ? Theme.Palette.rose : Theme.Palette.muted
                    anchors.verticalCenter: parent.verticalCenter
                }
                ScaledText {
                    objectName: "budgetText"
                    text: entry.modelData.text
                    size: 12.5
                    weight: 600
                    color: entry.modelData.over ? Theme.Palette.rose : Theme.Palette.muted
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            HoverHandler { id: hover }
            AppToolTip {
                shown: hover.hovered
                delay: 600
                text: line.tooltip
            }
        }
    }
}
