import QtQuick
import QtQuick.Controls.Basic
import Dravik.Calendar
import Dravik.Presentation
import Dravik.Theme
import Dravik.Widgets
import Dravik.L10n

// The second section: the month as a grid of days with their sums and markers, and the
// selected day's card. Side by side from 1000, one column below.
Item {
    id: screen
    objectName: "calendarScreen"
    readonly property bool split: Ui.isSplit(width)
    readonly property alias model: calendar

    CalendarModel { id: calendar }

    function openQuickAdd() {
        return Navigation.openSheet(Navigation.QuickAddSheet, screen, { "initialDate": calendar.selectedDay })
    }

    // The layouts, their grid card and its month transition are made by Loaders and
    // createObject inside this file and read its ids. Binding them to the file
    // (ComponentBehavior: Bound) would let the linter see that, but Qt 6.4's Loader refuses
    // bound components at run time.
    // qmllint disable unqualified
    Component {
        id: monthGridComponent
        CalendarMonthGrid {}
    }

    // The grid in its card. `gestures` makes it answer the wheel, trackpad and flings.
    component GridCard: GlassCard {
        id: gridCard
        objectName: "gridCard"
        property bool gestures: false
        padding: 10
        // One Tab stop for the whole month: the arrow keys move the selected day (into the
        // next or previous month at the ends), Page Up and Page Down change the month, and
        // Enter adds an expense on the selected day.
        activeFocusOnTab: true
        Accessible.role: Accessible.Grouping
        Accessible.name: calendar.monthTitle
        Keys.onPressed: function (event) {
            if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
                return
            const days = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7 }
            if (days[event.key] !== undefined)
                calendar.moveSelection(days[event.key])
            else if (event.key === Qt.Key_PageUp)
                calendar.previousMonth()
            else if (event.key === Qt.Key_PageDown)
                calendar.nextMonth()
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                screen.openQuickAdd()
            else
                return
            event.accepted = true
        }
        // While the selected day is of another month, the ring goes round the whole grid.
        FocusRing {
            controlRadius: gridCard.radius
            active: !calendar.selectedDay.startsWith(calendar.monthKey.substring(0, 8))
        }
        implicitHeight: host.height + 2 * padding
        NumberAnimation on opacity { from: 0; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }

        Item {
            id: host
            width: gridCard.width - 2 * gridCard.padding
            height: current ? current.implicitHeight : 0
            property CalendarMonthGrid current: null

            function sync() {
                if (current && current.monthKey === calendar.monthKey) {
                    current.cells = calendar.cells
                    current.weekdays = calendar.weekdays
                    return
                }
                const old = current
                const next = monthGridComponent.createObject(host, {
                    "monthKey": calendar.monthKey,
                    "cells": calendar.cells,
                    "weekdays": calendar.weekdays,
                    "width": Qt.binding(() => host.width),
                    "selectedDay": Qt.binding(() => calendar.selectedDay),
                    "focusHolder": gridCard
                })
                next.picked.connect(calendar.selectDay)
                current = next
                if (old) {
                    next.enter(calendar.direction)
                    old.z = -1
                    old.leave(calendar.direction)
                }
            }
            Component.onCompleted: sync()
            Connections {
                target: calendar
                function onGridChanged() { host.sync() }
            }
        }

        // Over the grid, taking no clicks: the wheel and trackpad reach it before the
        // scrolling column.
        CalendarWheelArea {
            objectName: "gridWheelArea"
            width: host.width
            height: host.height
            enabled: gridCard.gestures
            model: calendar
        }
        // On the card, around the cells: it sees their presses too and takes over a vertical
        // drag from the cell it started on.
        DragHandler {
            id: flingDrag
            enabled: gridCard.gestures
            target: null
            xAxis.enabled: false
            property real lastVelocity: 0
            onCentroidChanged: if (active) lastVelocity = centroid.velocity.y
            onActiveChanged: {
                if (active)
                    lastVelocity = 0
                else
                    calendar.fling(lastVelocity)
            }
        }
    }

    Loader {
        id: layout
        objectName: "calendarLayout"
        anchors.fill: parent
        sourceComponent: screen.split ? wideLayout : narrowLayout
    }

    // ---- side by side, from 1000 ----
    Component {
        id: wideLayout
        Row {
            id: wide
            readonly property real gridColumn: calendar.gridColumnWidth(screen.width)
            Flickable {
                objectName: "gridColumn"
                width: wide.gridColumn
                height: screen.height
                contentHeight: left.implicitHeight + 24
                // The grid takes vertical drags as flings; the column drags only when it
                // cannot show all of it.
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Column {
                    id: left
                    x: 24
                    y: 16
                    width: wide.gridColumn - 36
                    CalendarHeader { width: parent.width; model: calendar }
                    GridCard { width: parent.width; gestures: true }
                }
            }
            Flickable {
                id: dayColumn
                objectName: "dayColumn"
                width: screen.width - wide.gridColumn
                height: screen.height
                contentHeight: dayCard.implicitHeight + 56 + 24
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                DayCard {
                    id: dayCard
                    x: 12
                    y: 56
                    width: Math.min(parent.width - 36, 720)
                    model: calendar
                    viewport: dayColumn
                    onAddRequested: screen.openQuickAdd()
                }
            }
        }
    }

    // ---- one column, below 1000 ----
    Component {
        id: narrowLayout
        Flickable {
            id: calendarColumn
            objectName: "calendarColumn"
            contentWidth: width
            // Room to scroll the card clear of the floating add button.
            contentHeight: column.implicitHeight + 16 + Ui.addButtonSize + 2 * Ui.addButtonMargin
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Column {
                id: column
                y: 16
                width: Math.min(screen.width - 32, 680)
                x: (screen.width - width) / 2
                spacing: 12
                CalendarHeader { width: parent.width; model: calendar }
                GridCard { width: parent.width }
                DayCard {
                    width: parent.width
                    model: calendar
                    viewport: calendarColumn
                    onAddRequested: screen.openQuickAdd()
                }
            }
        }
    }
    // qmllint enable unqualified
}
