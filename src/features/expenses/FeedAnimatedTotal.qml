import QtQuick
import Dravik.Expenses
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme

// A month total that runs to its amount: from 0 when first shown, then from the value on
// screen to each new amount (550 ms, ease-out cubic).
Text {
    id: total
    objectName: "animatedTotal"
    property real amountMinor: 0
    property string currency: "RUB"
    property real shown: 0

    font: AppType.display(30)
    lineHeight: 1.15
    color: Theme.Palette.forCurrency(currency)
    text: ExpenseActions.formatMoney(Math.round(shown), currency)

    NumberAnimation {
        id: run
        target: total
        property: "shown"
        duration: Ui.slow
        easing.type: Easing.OutCubic
    }
    function runTo(value) {
        run.stop()
        run.from = shown
        run.to = value
        run.start()
    }
    onAmountMinorChanged: runTo(amountMinor)
    Component.onCompleted: runTo(amountMinor)
}
