import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Calendar
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// The selected day: its number, label and sums, then its expenses, plans and coming
// payments, and the button that adds an expense on it. Each change of the selected day
// brings it in afresh. Its rows are made as they scroll into `viewport`.
GlassCard {
    id: card
    objectName: "dayCard"
    property CalendarModel model
    // The column the card scrolls in.
    property Flickable viewport
    signal addRequested()

    padding: 0
    implicitHeight: body.implicitHeight
    property real slide: 0
    transform: Translate { y: card.slide * card.height }

    Connections {
        target: card.model
        function onSelectedDayChanged() { entry.restart() }
    }
    ParallelAnimation {
        id: entry
        NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
        NumberAnimation { target: card; property: "slide"; from: 0.04; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
    }

    Column {
        id: body
        x: 8
        width: card.width - 16
        topPadding: 12
        bottomPadding: 10

        RowLayout {
            width: parent.width
            spacing: 0
            DisplayText {
                objectName: "dayNumber"
                Layout.alignment: Qt.AlignBottom
                size: 26
                text: card.model ? card.model.dayNumber : ""
                leftPadding: 8
            }
            Text {
                objectName: "dayHeading"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                Layout.leftMargin: 8
                Layout.bottomMargin: 3
                text: card.model ? card.model.dayHeading : ""
                font.family: AppType.text(13).family
                font.pixelSize: 13
                font.weight: 600
                color: Theme.Palette.textDim
                elide: Text.ElideRight
            }
            Repeater {
                model: card.model ? card.model.dayTotals : []
                AmountText {
                    required property feedAmount modelData
                    Layout.alignment: Qt.AlignBottom
                    Layout.leftMargin: 10
                    Layout.bottomMargin: 2
                    Layout.rightMargin: 8
                    size: 15
                    text: modelData.text
                    color: Theme.Palette.forCurrency(modelData.currency)
                }
            }
        }
        Item { width: 1; height: 10 }
        Rectangle { width: parent.width; height: 1; color: Theme.Palette.border }
        Item { width: 1; height: 6 }

        Text {
            objectName: "dayEmptyText"
            visible: card.model ? card.model.dayEmpty : true
            width: parent.width
            topPadding: 18
            bottomPadding: 18
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Texts.set.noExpensesThisMonth
            font.family: AppType.text(13).family
            font.pixelSize: 13
            color: Theme.Palette.muted
        }

        LazyRows {
            width: parent.width
            viewport: card.viewport
            model: card.model ? card.model.dayExpenses : null
            delegate: ExpenseTile {
                id: expenseTile
                required expense
                width: ListView.view ? ListView.view.width : 0
                // A tile swiped away on the last day shows a row of the new one.
                onExpenseChanged: if (expenseTile.dismissed) expenseTile.restore()
            }
        }
        SectionLabel {
            visible: card.model ? card.model.dayPlans.count > 0 : false
            text: Texts.set.plans.toUpperCase()
            color: Theme.Palette.violet
        }
        LazyRows {
            width: parent.width
            viewport: card.viewport
            model: card.model ? card.model.dayPlans : null
            delegate: PlanTile {
                required plan
                width: ListView.view ? ListView.view.width : 0
            }
        }
        SectionLabel {
            visible: card.model ? card.model.dayComing.count > 0 : false
            text: Texts.set.recurringPayments.toUpperCase()
            color: Theme.Palette.amber
        }
        LazyRows {
            width: parent.width
            viewport: card.viewport
            model: card.model ? card.model.dayComing : null
            delegate: ExpenseTile {
                required expense
                width: ListView.view ? ListView.view.width : 0
                projected: true
            }
        }
        Item {
            width: 1
            height: 6
            visible: card.model ? !card.model.dayEmpty : false
        }

        AbstractButton {
            id: addButton
            objectName: "addOnDayButton"
            width: parent.width
            text: Texts.set.addExpense
            hoverEnabled: true
            topPadding: 12
            bottomPadding: 12
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: card.addRequested()
            FocusRing { controlRadius: 12 }
            background: Rectangle {
                radius: 12
                color: Theme.Palette.tint(Theme.Palette.accent, addButton.pressed ? 0.22 : (addButton.hovered ? 0.18 : 0.14))
                Behavior on color { ColorAnimation { duration: Ui.fast } }
            }
            contentItem: Item {
                implicitHeight: addRow.implicitHeight
                Row {
                    id: addRow
                    anchors.centerIn: parent
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "add"
                        size: 18
                        color: Theme.Palette.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: addButton.text
                        font.family: AppType.text(14).family
                        font.pixelSize: 14
                        font.weight: 700
                        color: Theme.Palette.accent
                    }
                }
            }
        }
    }
}
