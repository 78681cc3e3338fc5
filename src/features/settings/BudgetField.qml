import QtQuick
import QtQuick.Controls.Basic
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// The monthly budget of one currency: filled once from the stored budget, saved on Enter,
// when it loses the focus and when the page closes (save()). Only digits, spaces, "." and
// "," get in, typed or pasted.
TextField {
    id: field
    required property SettingsModel settings
    // "RUB" or "USD", and the sign shown in front.
    property string currency: "RUB"
    property string symbol: "\u20BD"
    // Filled from the stored budget already; never again while the page is shown.
    property bool filled: false
    // Typed into since the last save.
    property bool edited: false

    function fill() {
        if (filled || !settings.budgetsLoaded)
            return
        filled = true
        text = settings.budgetText(currency)
    }
    function save() {
        if (!edited)
            return
        edited = false
        settings.saveBudget(currency, text)
    }

    placeholderText: "0"
    placeholderTextColor: Theme.Palette.muted
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    readonly property font amountFont: AppType.amount(16)
    font.family: amountFont.family
    font.pixelSize: amountFont.pixelSize
    font.weight: amountFont.weight
    color: Theme.Palette.text
    selectByMouse: true
    leftPadding: 40
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    Accessible.name: Texts.set.budgetIn(symbol)
    Accessible.ignored: !visible

    onTextEdited: {
        const kept = field.settings.budgetInput(text)
        if (kept !== text) {
            const cursor = cursorPosition - (text.length - kept.length)
            text = kept
            cursorPosition = Math.max(0, cursor)
        }
        edited = true
    }
    onAccepted: save()
    onActiveFocusChanged: if (!activeFocus) save()

    Connections {
        target: field.settings
        function onBudgetsChanged() { field.fill() }
    }
    Component.onCompleted: fill()

    background: Rectangle {
        radius: 14
        color: Theme.Palette.surfaceLow
        border.width: field.activeFocus ? 1.4 : 1
        border.color: field.activeFocus ? Theme.Palette.accent : Theme.Palette.border
    }
    Text {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        text: field.symbol
        font: AppType.text(16, 700)
        color: Theme.Palette.forCurrency(field.currency)
    }
}
