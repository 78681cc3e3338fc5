import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Plans
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// One plan: check circle, title with its day and note, amount. An open plan's circle opens
// the purchase sheet and its card the add-plan sheet; a purchased plan is struck through
// and does nothing. Enter opens an open plan's card, Delete deletes it.
GlassCard {
    id: tile
    objectName: "wishTile"
    // The section model's roles, by name and type.
    required property string planId
    required property string title
    required property string details
    required property string amountText
    required property bool hasAmount
    required property string currency
    required property int priority
    required property bool purchased
    required property string spokenName
    // The record (planToVariant), handed on to the sheets unchanged.
    required property var item

    padding: 0
    radius: 20
    tapEnabled: !purchased
    implicitHeight: row.implicitHeight + 20
    onTapped: open()
    onDeleteRequested: {
        if (!tile.purchased)
            PlanActions.deletePlan(tile.planId)
    }
    Accessible.role: purchased ? Accessible.StaticText : Accessible.Button
    Accessible.name: spokenName
    Accessible.ignored: !visible
    Accessible.onPressAction: open()

    function open() {
        if (!tile.purchased)
            Navigation.openSheet(Navigation.AddPlanSheet, tile, { "edit": tile.item })
    }

    RowLayout {
        id: row
        x: 12
        y: 10
        width: tile.width - 24
        spacing: 12
        AbstractButton {
            id: circle
            objectName: "checkCircle"
            Layout.preferredWidth: 26
            Layout.preferredHeight: 26
            // A purchased plan's circle takes no press (nor passes it to the card).
            enabled: !tile.purchased
            hoverEnabled: true
            Accessible.role: tile.purchased ? Accessible.CheckBox : Accessible.Button
            Accessible.name: tile.purchased ? Texts.set.purchased : Texts.set.markPurchased(tile.title)
            Accessible.checkable: tile.purchased
            Accessible.checked: tile.purchased
            Accessible.ignored: !tile.visible
            Accessible.onPressAction: {
                if (!tile.purchased)
                    clicked()
            }
            onClicked: {
                if (!tile.purchased)
                    Navigation.openSheet(Navigation.PurchaseSheet, tile, { "item": tile.item })
            }
            background: Rectangle {
                radius: 13
                color: tile.purchased ? Theme.Palette.tint(Theme.Palette.accent, 0.2)
                     : (circle.hovered ? Theme.Palette.tint(Theme.Palette.priorityColor(tile.priority), 0.12) : "transparent")
                border.width: 1.6
                border.color: tile.purchased ? Theme.Palette.accent : Theme.Palette.priorityColor(tile.priority)
                Behavior on color { ColorAnimation { duration: Ui.fast } }
                Behavior on border.color { ColorAnimation { duration: Ui.fast } }
            }
            FocusRing { controlRadius: 13 }
            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    visible: tile.purchased
                    name: "check"
                    size: 16
                    color: Theme.Palette.accent
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "wishTitle"
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                font.family: AppType.text(14).family
                font.pixelSize: 14
                font.weight: 600
                font.strikeout: tile.purchased
                color: tile.purchased ? Theme.Palette.muted : Theme.Palette.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                Layout.fillWidth: true
                visible: tile.details.length > 0
                text: tile.details
                textFormat: Text.PlainText
                font: AppType.text(12)
                color: Theme.Palette.muted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        AmountText {
            size: 15
            text: tile.amountText
            color: !tile.purchased && tile.hasAmount ? Theme.Palette.forCurrency(tile.currency) : Theme.Palette.muted
        }
    }
}
