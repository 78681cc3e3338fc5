import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Expenses
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// The first section: the month's spending against its limits, what is still to come, and
// the month's expenses up to today as one card per day, newest first.
Item {
    id: screen
    objectName: "homeScreen"
    readonly property bool columns: Ui.hasColumns(width)
    readonly property alias model: feed

    HomeModel { id: feed }

    // Day keys whose card has played its entry, looked up by key so a redraw does not replay it.
    property var entered: ({})

    function openQuickAdd() {
        return Navigation.openSheet(Navigation.QuickAddSheet, screen, {})
    }

    // The components below are made by a ListView and a Loader inside this file and read
    // its ids. Binding them to the file (ComponentBehavior: Bound) would let the linter see
    // that, but Qt 6.4's Loader and ListView header refuse bound components at run time.
    // qmllint disable unqualified
    Component {
        id: dayDelegate
        FeedDayCard {
            id: card
            // The day model's roles, by name and type.
            required property string day
            required label
            required totals
            required rows
            required property int index
            width: ListView.view ? ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin : 0
            viewport: ListView.view
            property real slide: 0
            // A day of hundreds of rows slides in no further than a short one.
            transform: Translate { y: card.slide * Math.min(card.height, 600) }
            Component.onCompleted: {
                const key = card.day
                if (screen.entered[key])
                    return
                screen.entered[key] = true
                opacity = 0
                slide = 0.04
                enter.start()
            }
            SequentialAnimation {
                id: enter
                PauseAnimation { duration: Ui.motion ? Math.max(0, Math.min(40 * card.index, 400)) : 0 }
                ParallelAnimation {
                    NumberAnimation { target: card; property: "opacity"; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
                    NumberAnimation { target: card; property: "slide"; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
                }
            }
        }
    }

    // Only the layout on show is built: the other one's header, cards and animations
    // would run unseen.
    Loader {
        id: layout
        objectName: "feedLayout"
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: screen.columns ? wideLayout : narrowLayout
    }

    // ---- one column, below 1100 ----
    Component {
        id: narrowLayout
        ListView {
            id: narrowList
            objectName: "feedList"
            width: Math.min(screen.width, 920)
            height: screen.height
            leftMargin: 16
            rightMargin: 16
            topMargin: 16
            // Room to scroll the last card clear of the floating add button.
            bottomMargin: Ui.addButtonSize + 2 * Ui.addButtonMargin
            spacing: 12
            // Always scrollable, also when the content is short.
            boundsBehavior: Flickable.DragAndOvershootBounds
            boundsMovement: Flickable.FollowBoundsBehavior
            model: feed.empty ? null : feed.dayModel
            delegate: dayDelegate
            cacheBuffer: 600
            // The header grows and shrinks as the month loads; a list left at its top stays
            // there instead of keeping the old offset, which would hide the header.
            property bool atTop: true
            onMovementEnded: atTop = atYBeginning
            function toTop() {
                contentY = originY - topMargin
            }
            function keepTop() {
                if (atTop)
                    topTimer.restart()
            }
            // After the layout has settled, on the next turn of the event loop.
            Timer { id: topTimer; interval: 0; onTriggered: narrowList.toTop() }
            onCountChanged: keepTop()
            header: Column {
                width: narrowList.width - narrowList.leftMargin - narrowList.rightMargin
                spacing: 12
                onHeightChanged: narrowList.keepTop()
                bottomPadding: 12
                FeedScreenHeader { width: parent.width; onAddRequested: screen.openQuickAdd() }
                FeedMonthHeader { width: parent.width; model: feed }
                EmptyState {
                    visible: feed.empty
                    width: parent.width
                    height: Math.max(implicitHeight, narrowList.height - y - narrowList.topMargin)
                    centered: true
                    iconName: "receipt_long"
                    title: Texts.set.emptyFeedTitle
                    message: Texts.set.emptyFeedMessage
                }
                FeedUpcomingCard {
                    visible: !feed.empty && feed.upcomingShown
                    width: parent.width
                    model: feed
                }
            }
        }
    }

    // ---- two columns, from 1100 ----
    Component {
        id: wideLayout
        Item {
            id: wide
            width: Math.min(screen.width, 1480)
            height: screen.height

            FeedScreenHeader {
                id: wideHeader
                x: 24
                y: 16
                width: parent.width - 48
                onAddRequested: screen.openQuickAdd()
            }

            // The month header keeps its place in the right column also for a month without
            // entries, so its arrows stay under the pointer while a person browses months.
            Item {
                id: columnsRow
                anchors.top: wideHeader.bottom
                anchors.topMargin: 16 - columnsRow.lift
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                readonly property real gap: 20
                readonly property real leftWidth: (width - gap) * 3 / 5
                // Room inside the clipped columns for a hovered card's lift and shadow.
                readonly property real lift: Ui.cardHoverRoom

                EmptyState {
                    objectName: "feedEmpty"
                    visible: feed.empty
                    y: columnsRow.lift
                    width: columnsRow.leftWidth
                    centered: false
                    iconName: "receipt_long"
                    title: Texts.set.emptyFeedTitle
                    message: Texts.set.emptyFeedMessage
                }
                ListView {
                    id: wideList
                    objectName: "feedList"
                    visible: !feed.empty
                    x: -columnsRow.lift
                    width: columnsRow.leftWidth + 2 * columnsRow.lift
                    height: parent.height
                    leftMargin: columnsRow.lift
                    rightMargin: columnsRow.lift
                    topMargin: columnsRow.lift
                    spacing: 12
                    bottomMargin: 24
                    clip: true
                    model: feed.empty ? null : feed.dayModel
                    delegate: dayDelegate
                    cacheBuffer: 600
                }
                Flickable {
                    x: columnsRow.leftWidth + columnsRow.gap - columnsRow.lift
                    width: columnsRow.width - columnsRow.leftWidth - columnsRow.gap + 2 * columnsRow.lift
                    height: parent.height
                    contentHeight: side.implicitHeight + 24 + columnsRow.lift
                    clip: true
                    Column {
                        id: side
                        x: columnsRow.lift
                        y: columnsRow.lift
                        width: parent.width - 2 * columnsRow.lift
                        spacing: 12
                        FeedMonthHeader { width: parent.width; model: feed }
                        FeedUpcomingCard { visible: !feed.empty; width: parent.width; model: feed }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
