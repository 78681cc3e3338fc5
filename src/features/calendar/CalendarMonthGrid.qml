pragma ComponentBehavior: Bound
import QtQuick
import Dravik.Calendar
import Dravik.Theme
import Dravik.Theme as Theme

// One month: the weekday header, Monday first, and its cells, seven to a row, each 1.15 times
// as wide as it is high. A change of month brings a new grid in while this one leaves.
Column {
    id: grid
    // The key of day 1: which month this grid shows.
    property string monthKey
    property list<calendarCell> cells
    property list<string> weekdays
    property string selectedDay
    // What holds the keyboard focus for the cells: the selected one wears its ring.
    property Item focusHolder: null
    // Up or down by this share of the height, for the month transition.
    property real slide: 0
    readonly property real cellWidth: width / 7
    // Never set: what a cell shows while the list it read from has already lost it.
    property calendarCell blank
    signal picked(string key)

    transform: Translate { y: grid.slide * grid.height }

    // Slides in from `direction` × 0.12 of the height while fading in.
    function enter(direction) {
        opacity = 0
        slide = 0.12 * direction
        entering.start()
    }
    // Slides out to -`direction` × 0.12 while fading out, then goes.
    function leave(direction) {
        entering.stop()
        leaveSlide.to = -0.12 * direction
        leaving.start()
    }

    ParallelAnimation {
        id: entering
        NumberAnimation { target: grid; property: "opacity"; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
        NumberAnimation { target: grid; property: "slide"; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
    }
    SequentialAnimation {
        id: leaving
        ParallelAnimation {
            NumberAnimation { target: grid; property: "opacity"; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
            NumberAnimation { id: leaveSlide; target: grid; property: "slide"; duration: Ui.medium; easing.type: Easing.OutCubic }
        }
        ScriptAction { script: grid.destroy() }
    }

    Row {
        Repeater {
            model: grid.weekdays
            Text {
                required property string modelData
                required property int index
                width: grid.cellWidth
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                font.family: AppType.text(11).family
                font.pixelSize: 11
                font.weight: 800
                font.letterSpacing: 0.6
                // Saturday and Sunday fainter.
                color: index < 5 ? Theme.Palette.textDim : Theme.Palette.muted
            }
        }
    }
    Item { width: 1; height: 8 }
    Grid {
        objectName: "monthCells"
        columns: 7
        // By count, not by the list: the month's sums come in after its days and change them
        // in place, where a new list would make every cell anew.
        Repeater {
            model: grid.cells.length
            DayCell {
                id: dayCell
                required property int index
                width: grid.cellWidth
                height: grid.cellWidth / 1.15
                info: grid.cells[index] ?? grid.blank
                selected: !dayCell.blank && dayCell.info.key === grid.selectedDay
                focusHolder: grid.focusHolder
                onClicked: {
                    grid.picked(dayCell.info.key)
                    // The arrows go on from the day clicked (no ring: the pointer chose it).
                    if (grid.focusHolder)
                        grid.focusHolder.forceActiveFocus(Qt.MouseFocusReason)
                }
            }
        }
    }
}
