import QtQuick
import QtQuick.Layouts
import Dravik.Plans
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// One regular payment: repeat mark, title, "Monthly · next — 5 April · Until …", amount.
// A click (or Enter) edits the rule in the quick-add sheet; Delete deletes it.
GlassCard {
    id: tile
    objectName: "ruleTile"
    required property planRule rule
    padding: 0
    radius: 20
    tapEnabled: true
    implicitHeight: row.implicitHeight + 20
    onTapped: open()
    onDeleteRequested: ExpenseActions.deleteExpense(tile.rule.expense.id)
    Accessible.role: Accessible.Button
    Accessible.name: rule.spokenName
    Accessible.ignored: !visible
    Accessible.onPressAction: open()

    function open() {
        Navigation.openSheet(Navigation.QuickAddSheet, tile, { "edit": tile.rule.expense })
    }

    RowLayout {
        id: row
        x: 12
        y: 10
        width: tile.width - 24
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 11
            color: Theme.Palette.tint(Theme.Palette.amber, 0.14)
            Icon { anchors.centerIn: parent; name: "repeat"; size: 18; color: Theme.Palette.amber }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: tile.rule.title
                textFormat: Text.PlainText
                font: AppType.text(14, 600)
                color: Theme.Palette.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "ruleDetails"
                Layout.fillWidth: true
                text: tile.rule.details
                textFormat: Text.PlainText
                font: AppType.text(12)
                color: Theme.Palette.muted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        AmountText {
            size: 15
            text: tile.rule.amountText
            color: Theme.Palette.forCurrency(tile.rule.currency)
        }
    }
}
