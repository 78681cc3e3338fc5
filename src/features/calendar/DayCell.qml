pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Dravik.Calendar
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// One cell of the month grid: the day's number (on a filled circle when it is today), the
// markers of coming payments and plans, and the day's sums per currency, dimmed after today.
// A blank before day 1 draws nothing. Not a Tab stop of its own: the grid is one, and the
// arrow keys move the selected day.
AbstractButton {
    id: cell
    // One entry of CalendarModel.cells.
    property calendarCell info
    property bool selected: false
    property Item focusHolder: null
    readonly property bool blank: info.day === 0

    objectName: blank ? "blankCell" : "cell-" + info.key
    enabled: !blank
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: info.spokenName
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.ignored: blank || !visible
    Accessible.onPressAction: clicked()

    FocusRing {
        target: cell.focusHolder
        active: cell.selected
        controlRadius: 14
        outset: 0
    }

    background: Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        visible: !cell.blank
        radius: 12
        border.width: 1
        border.color: cell.selected ? Theme.Palette.accent : Theme.Palette.border
        color: cell.selected ? Theme.Palette.tint(Theme.Palette.accent, 0.13)
                             : Theme.Palette.tint(Theme.Palette.surfaceLow, 0.55)
        Behavior on color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
        // The press feedback.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.Palette.text
            opacity: cell.pressed ? 0.08 : (cell.hovered ? 0.03 : 0)
            Behavior on opacity { NumberAnimation { duration: Ui.fast } }
        }
    }

    contentItem: Item {
        visible: !cell.blank
        clip: true
        Row {
            id: firstLine
            x: 5
            y: 5
            spacing: 3
            Rectangle {
                width: 21
                height: 21
                radius: 10.5
                color: cell.info.today ? Theme.Palette.accent : "transparent"
                Text {
                    anchors.centerIn: parent
                    text: cell.blank ? "" : cell.info.day
                    font.family: AppType.text(12).family
                    font.pixelSize: 12
                    font.weight: cell.info.today ? 800 : 600
                    color: cell.info.today ? Theme.Palette.onAccent
                         : cell.selected ? Theme.Palette.text
                         : cell.info.hasContent ? Theme.Palette.textDim
                         : Theme.Palette.muted
                }
            }
            MarkerDot {
                objectName: "comingMarker"
                anchors.verticalCenter: parent.verticalCenter
                visible: cell.info.coming
                color: Theme.Palette.amber
                tooltip: Texts.set.recurringPayments
            }
            MarkerDot {
                objectName: "planMarker"
                anchors.verticalCenter: parent.verticalCenter
                visible: cell.info.plans
                color: Theme.Palette.violet
                tooltip: Texts.set.plans
            }
        }
        Column {
            anchors.top: firstLine.bottom
            anchors.topMargin: 2
            x: 5 + 4
            width: parent.width - x - 4
            opacity: cell.info.afterToday ? 0.55 : 1
            Repeater {
                model: cell.info.lines
                AmountText {
                    id: amount
                    required property feedAmount modelData
                    required property int index
                    // With its sign where the cell has room, so the colour is not all that
                    // tells the currency; a narrow cell shrinks the figure rather than clip it.
                    readonly property string withSign: cell.info.signedLines[amount.index] ?? amount.modelData.text
                    objectName: "cellAmount"
                    width: parent ? parent.width : 0
                    readonly property bool signFits: signProbe.advanceWidth <= width
                    size: signFits || plainProbe.advanceWidth <= width ? 10.5
                        : Math.max(7, Math.floor(10.5 * width / plainProbe.advanceWidth * 2) / 2)
                    text: signFits ? withSign : modelData.text
                    color: Theme.Palette.forCurrency(modelData.currency)
                    maximumLineCount: 1
                    clip: true
                    TextMetrics {
                        id: signProbe
                        font: AppType.amount(10.5)
                        text: amount.withSign
                    }
                    // Measured only where the sign does not fit.
                    TextMetrics {
                        id: plainProbe
                        font: AppType.amount(10.5)
                        text: amount.signFits ? "" : amount.modelData.text
                    }
                }
            }
        }
    }
}
