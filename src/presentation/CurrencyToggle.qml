pragma ComponentBehavior: Bound
import QtQuick
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// One segment per currency (₽, $); the selected one tinted in its currency's colour. One
// Tab stop: Space switches to the other currency, the arrows pick the one on their side.
Rectangle {
    id: toggle
    objectName: "currencyToggle"
    property string currency: "RUB"
    signal changed(string code)

    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: Texts.set.currencyLabel
    Keys.onPressed: function (event) {
        if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
            return
        let code = ""
        if (event.key === Qt.Key_Space)
            code = toggle.currency === "USD" ? "RUB" : "USD"
        else if (event.key === Qt.Key_Left)
            code = "RUB"
        else if (event.key === Qt.Key_Right)
            code = "USD"
        else
            return
        event.accepted = true
        if (code !== toggle.currency)
            toggle.changed(code)
    }
    FocusRing { controlRadius: toggle.radius }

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
            model: ["RUB", "USD"]
            Rectangle {
                id: segment
                // The currency's code.
                required property string modelData
                readonly property string code: modelData
                readonly property bool selected: toggle.currency === code
                objectName: "currency" + code
                // One choice of two, read with the currency's name.
                Accessible.role: Accessible.RadioButton
                Accessible.name: code === "USD" ? Texts.set.currencyUsd : Texts.set.currencyRub
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: toggle.changed(code)
                Accessible.onToggleAction: toggle.changed(code)
                width: 44
                height: toggle.height - 8
                radius: 10
                color: selected ? Theme.Palette.tint(Theme.Palette.forCurrency(code), 0.18) : "transparent"
                Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
                Text {
                    anchors.centerIn: parent
                    text: segment.code === "USD" ? "$" : "\u20BD"
                    font: AppType.text(18, 800)
                    color: segment.selected ? Theme.Palette.forCurrency(segment.code) : Theme.Palette.muted
                    Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutBack } }
                }
                TapHandler { onTapped: toggle.changed(segment.code) }
            }
        }
    }
}
