pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Dravik.Stats
import Dravik.Theme
import Dravik.Widgets
import Dravik.L10n

// The fourth section: for the selected month, one card per currency with its total, what is
// still planned and a bar per tag. The cards stand side by side from 1100 when both
// currencies have one, else one below the other.
Item {
    id: screen
    objectName: "statsScreen"
    readonly property alias model: stats
    readonly property int cardCount: stats.cards.count
    readonly property bool sideBySide: stats.sideBySide(width, cardCount)
    // The shell's other sections keep 24 from the edge once they are in columns.
    readonly property real margin: Ui.hasColumns(width) ? 24 : 16

    StatsModel { id: stats }

    Flickable {
        id: flick
        objectName: "statsList"
        anchors.fill: parent
        contentWidth: width
        // Room to scroll the last card clear of the floating add button.
        contentHeight: content.height + 16 + Ui.addButtonSize + 2 * Ui.addButtonMargin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: content
            y: 16
            // The header spans the widest list the width allows, whatever the month holds,
            // so its arrows stay in place from one month to the next.
            width: Math.min(flick.width, stats.maxListWidth(flick.width, 2)) - 2 * screen.margin
            x: (flick.width - width) / 2
            readonly property real listWidth:
                Math.min(flick.width, stats.maxListWidth(flick.width, screen.cardCount)) - 2 * screen.margin

            StatsHeader {
                width: parent.width
                model: stats
            }

            EmptyState {
                objectName: "statsEmpty"
                visible: stats.loaded && stats.empty
                width: content.listWidth
                x: (content.width - width) / 2
                height: Math.max(implicitHeight, flick.height - y - 32)
                centered: true
                iconName: "donut_small"
                title: Texts.set.statistics
                message: Texts.set.noExpensesThisMonth
            }

            Grid {
                id: cardGrid
                objectName: "statsCards"
                width: content.listWidth
                x: (content.width - width) / 2
                columns: screen.sideBySide ? 2 : 1
                columnSpacing: 20
                readonly property real cellWidth: screen.sideBySide ? (width - columnSpacing) / 2 : width

                Repeater {
                    model: stats.cards
                    // 12 above and 10 below; the card fades in and slides up from 4 % of its
                    // height once, when its month first shows it.
                    Item {
                        id: slot
                        required property string cardKey
                        required property string currency
                        required property string title
                        required property string totalText
                        required property string plannedText
                        required property string spokenName
                        required property StatsBarsModel bars
                        width: cardGrid.cellWidth
                        height: card.implicitHeight + 22
                        StatsCard {
                            id: card
                            y: 12
                            width: parent.width
                            height: implicitHeight
                            currency: slot.currency
                            title: slot.title
                            totalText: slot.totalText
                            plannedText: slot.plannedText
                            spokenName: slot.spokenName
                            bars: slot.bars
                            opacity: 0
                            property real slide: 0.04
                            transform: Translate { y: card.slide * card.height }
                            ParallelAnimation {
                                running: true
                                NumberAnimation { target: card; property: "opacity"; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
                                NumberAnimation { target: card; property: "slide"; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
                            }
                        }
                    }
                }
            }
        }
    }
}
