import Dravik
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts

// The dark month-grid date picker: `open(initialKey, fromKey, toKey)`; `picked(key)` on a
// choice, nothing when dismissed.
Popup {
    id: picker
    objectName: "datePicker"
    signal picked(string key)

    property date from: new Date(2020, 0, 1)
    property date to: new Date(2040, 0, 1)
    property string selectedKey
    property int shownYear: 2025
    property int shownMonth: 0 // 0-11

    function keyOf(y, m, d) {
        return String(y).padStart(4, "0") + "-" + String(m + 1).padStart(2, "0") + "-" + String(d).padStart(2, "0")
    }
    function dateOf(key) {
        const p = key.split("-")
        return new Date(Number(p[0]), Number(p[1]) - 1, Number(p[2]))
    }
    function openAt(initialKey, fromKey, toKey) {
        from = dateOf(fromKey)
        to = dateOf(toKey)
        selectedKey = initialKey
        const d = dateOf(initialKey)
        shownYear = d.getFullYear()
        shownMonth = d.getMonth()
        open()
    }
    function shift(months) {
        const d = new Date(shownYear, shownMonth + months, 1)
        if (d < new Date(from.getFullYear(), from.getMonth(), 1) || d > to)
            return
        shownYear = d.getFullYear()
        shownMonth = d.getMonth()
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    padding: 16
    width: 320
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 20
        color: Palette.surfaceLow
        border.width: 1
        border.color: Palette.border
    }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            FeedMonthChevron { iconName: "chevron_left"; label: Tr.previousMonth; onClicked: picker.shift(-1) }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: grid.title
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: AppType.text(14, 700)
                color: Palette.text
            }
            FeedMonthChevron { iconName: "chevron_right"; label: Tr.nextMonth; onClicked: picker.shift(1) }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            locale: grid.locale
            delegate: Text {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                font: AppType.text(11, 600)
                color: Palette.muted
            }
        }
        MonthGrid {
            id: grid
            Layout.fillWidth: true
            month: picker.shownMonth
            year: picker.shownYear
            locale: Qt.locale(Tr.language === "ru" ? "ru_RU" : "en_US")
            delegate: Item {
                id: cell
                required property int day
                required property int month
                required property int year
                readonly property string key: picker.keyOf(year, month, day)
                readonly property bool inMonth: month === grid.month
                readonly property bool enabledDay: {
                    const d = new Date(year, month, day)
                    return inMonth && d >= picker.from && d <= picker.to
                }
                implicitWidth: 36
                implicitHeight: 36
                // Days that cannot be chosen stay out of the tree.
                Accessible.role: Accessible.Button
                Accessible.name: SpokenNames.day(cell.key, Tr.language)
                Accessible.selected: cell.key === picker.selectedKey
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
                    color: cell.key === picker.selectedKey ? Palette.accent
                         : (cellHover.hovered && cell.enabledDay ? Palette.surfaceHigh : "transparent")
                }
                Text {
                    anchors.centerIn: parent
                    text: cell.day
                    font: AppType.text(13, 600)
                    color: cell.key === picker.selectedKey ? Palette.onAccent
                         : (cell.enabledDay ? Palette.text : Palette.border)
                }
                HoverHandler { id: cellHover }
                TapHandler {
                    enabled: cell.enabledDay
                    onTapped: {
                        picker.picked(cell.key)
                        picker.close()
                    }
                }
            }
        }
    }
}
