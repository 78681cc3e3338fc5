import QtQuick
import Dravik.Widgets
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// The dark month-grid date picker: `openAt(initialKey, fromKey, toKey)`; `picked(key)` on
// a choice, nothing when dismissed. Arrows step a month, double arrows a year; today wears
// a ring. By keyboard: the arrow keys move a day or a week, Page Up and Page Down a month
// (with Shift a year), Enter or Space chooses.
Popup {
    id: picker
    objectName: "datePicker"
    signal picked(string key)
    readonly property alias range: range

    DatePickerModel { id: range }

    // What screen readers call it.
    readonly property string heading: Texts.set.chooseDay
    Component.onCompleted: Sheets.nameForScreenReaders(picker)

    function keyOf(y, m, d) {
        return String(y).padStart(4, "0") + "-" + String(m + 1).padStart(2, "0") + "-" + String(d).padStart(2, "0")
    }
    function openAt(initialKey, fromKey, toKey) {
        range.open(initialKey, fromKey, toKey)
        keyboardUsed = false
        open()
    }
    // The keyboard's day wears its ring only once a key has moved it.
    property bool keyboardUsed: false

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    // With the keyboard focus, Escape closes the picker alone, not the sheet under it.
    focus: true
    padding: 16
    width: 320
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 20
        color: Theme.Palette.surfaceLow
        border.width: 1
        border.color: Theme.Palette.border
    }

    contentItem: ColumnLayout {
        spacing: 8
        focus: true
        Keys.onPressed: function (event) {
            const year = (event.modifiers & Qt.ShiftModifier) ? 12 : 1
            const steps = {
                [Qt.Key_Left]: [0, -1], [Qt.Key_Right]: [0, 1],
                [Qt.Key_Up]: [0, -7], [Qt.Key_Down]: [0, 7],
                [Qt.Key_PageUp]: [-year, 0], [Qt.Key_PageDown]: [year, 0]
            }
            const step = steps[event.key]
            if (step) {
                picker.keyboardUsed = true
                range.moveCursor(step[0], step[1])
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                       || event.key === Qt.Key_Space) {
                picker.picked(range.cursorKey)
                picker.close()
                event.accepted = true
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            MonthChevron {
                id: previousYearButton
                objectName: "pickerPreviousYear"
                iconName: "keyboard_double_arrow_left"
                enabled: range.canGoEarlier
                opacity: enabled ? 1 : 0.4
                AppToolTip { shown: previousYearButton.hovered; delay: 600; text: Texts.set.previousYear }
                label: Texts.set.previousYear
                onClicked: range.shiftMonths(-12)
            }
            MonthChevron {
                objectName: "pickerPreviousMonth"
                iconName: "chevron_left"
                label: Texts.set.previousMonth
                enabled: range.canGoEarlier
                opacity: enabled ? 1 : 0.4
                onClicked: range.shiftMonths(-1)
            }
            Text {
                objectName: "pickerTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: grid.title
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: AppType.text(14, 700)
                color: Theme.Palette.text
                elide: Text.ElideRight
            }
            MonthChevron {
                objectName: "pickerNextMonth"
                iconName: "chevron_right"
                label: Texts.set.nextMonth
                enabled: range.canGoLater
                opacity: enabled ? 1 : 0.4
                onClicked: range.shiftMonths(1)
            }
            MonthChevron {
                id: nextYearButton
                objectName: "pickerNextYear"
                iconName: "keyboard_double_arrow_right"
                enabled: range.canGoLater
                opacity: enabled ? 1 : 0.4
                AppToolTip { shown: nextYearButton.hovered; delay: 600; text: Texts.set.nextYear }
                label: Texts.set.nextYear
                onClicked: range.shiftMonths(12)
            }
        }
        DayOfWeekRow {
            id: weekdays
            Layout.fillWidth: true
            delegate: Text {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                font: AppType.text(11, 600)
                color: Theme.Palette.muted
            }
        }
        // The calendar types' locale is a QLocale the linter cannot see; Binding sets it on
        // both without a typed assignment.
        Binding {
            target: grid
            property: "locale"
            value: Qt.locale(Texts.language === "ru" ? "ru_RU" : "en_US")
        }
        Binding {
            target: weekdays
            property: "locale"
            value: Qt.locale(Texts.language === "ru" ? "ru_RU" : "en_US")
        }
        // The calendar types hand their delegates the day through context properties, which
        // a component bound to its file (ComponentBehavior: Bound) cannot take in Qt 6.4; the
        // linter therefore cannot see that `picker` and `range` are this file's.
        // qmllint disable unqualified
        MonthGrid {
            id: grid
            Layout.fillWidth: true
            month: range.shownMonth
            year: range.shownYear
            delegate: Item {
                id: cell
                required property int day
                required property int month
                required property int year
                readonly property string key: picker.keyOf(year, month, day)
                // Only days of the month on show can be chosen or marked as today.
                readonly property bool enabledDay: range.selectableKeys.includes(key)
                readonly property bool today: key === range.shownTodayKey
                readonly property bool selected: key === range.selectedKey
                readonly property bool cursor: picker.keyboardUsed && key === range.cursorKey
                objectName: "day-" + key
                implicitWidth: 36
                implicitHeight: 36
                // Days that cannot be chosen stay out of the tree.
                Accessible.role: Accessible.Button
                Accessible.name: SpokenNames.day(cell.key, Texts.language)
                Accessible.selected: cell.selected
                Accessible.focused: cell.cursor
                Accessible.ignored: !cell.enabledDay
                Accessible.onPressAction: {
                    picker.picked(cell.key)
                    picker.close()
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    radius: 17
                    color: cell.selected ? Theme.Palette.accent
                         : (cellHover.hovered && cell.enabledDay ? Theme.Palette.surfaceHigh : "transparent")
                    border.width: cell.cursor ? 2 : (cell.today && !cell.selected ? 1.4 : 0)
                    border.color: cell.cursor ? Theme.Palette.text : Theme.Palette.accent
                }
                Text {
                    anchors.centerIn: parent
                    text: cell.day
                    font: AppType.text(13, cell.today ? 800 : 600)
                    color: cell.selected ? Theme.Palette.onAccent
                         : (!cell.enabledDay ? Theme.Palette.border : (cell.today ? Theme.Palette.accent : Theme.Palette.text))
                }
                HoverHandler { id: cellHover }
                TapHandler {
                    enabled: cell.enabledDay
                    // Takes the press for itself: a passive grab would leave it to the tap
                    // handlers under the picker too (a feed row would open as well).
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: {
                        picker.picked(cell.key)
                        picker.close()
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
