pragma ComponentBehavior: Bound
import QtQuick
import Dravik.Expenses
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// One segment per currency (₽, $); the selected one tinted in its currency's colour.
Rectangle {
    id: toggle
    objectName: "currencyToggle"
    property string currency: "RUB"
    signal changed(string code)

    implicitWidth: row.implicitWidth + 8
    implicitHeight: 56
    radius: 14
    color: Theme.Palette.surfaceLow
    border.width: 1
    border.color: Theme.Palette.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: [{ "code": "RUB", "symbol": "\u20BD" }, { "code": "USD", "symbol": "$" }]
            Rectangle {
                id: segment
                required property var modelData
                readonly property bool selected: toggle.currency === modelData.code
                objectName: "currency" + modelData.code
                // One choice of two, read with the currency's name.
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.code === "USD" ? Texts.set.currencyUsd : Texts.set.currencyRub
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: toggle.changed(modelData.code)
                Accessible.onToggleAction: toggle.changed(modelData.code)
                width: 44
                height: toggle.height - 8
                radius: 10
                color: selected ? Theme.Palette.tint(Theme.Palette.forCurrency(modelData.code), 0.18) : "transparent"
                Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
                Text {
                    anchors.centerIn: parent
                    text: segment.modelData.symbol
                    font: AppType.text(18, 800)
                    color: segment.selected ? Theme.Palette.forCurrency(segment.modelData.code) : Theme.Palette.muted
                    Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
                }
                TapHandler { onTapped: toggle.changed(segment.modelData.code) }
            }
        }
    }
}
