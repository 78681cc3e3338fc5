import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Plans
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// The third section: regular payments, open plans by priority with their sums, and the
// purchased ones folded away. One column below 1100, three priority columns from it.
Item {
    id: screen
    objectName: "wishlistScreen"
    readonly property bool columns: Ui.hasColumns(width)
    readonly property alias model: wishlist
    // Whether the purchased list is unfolded; folded again each time the section is built.
    property bool purchasedUnfolded: false

    WishlistModel { id: wishlist }

    function openPayment() {
        return Navigation.openSheet(Navigation.QuickAddSheet, screen, { "initialRecurrence": "monthly" })
    }
    function openNewPlan() {
        return Navigation.openSheet(Navigation.AddPlanSheet, screen, {})
    }

    // The first tiles come in one after another as the section opens; after that only a new
    // plan fades in, and a tile made because the list scrolled to it just shows.
    property bool entering: true
    Timer { interval: 800; running: true; onTriggered: screen.entering = false }

    // One plan tile with 8 below; while the section opens, the i-th fades in after i × 40 ms.
    component TileSlot: Item {
        id: slot
        required property string planId
        required property string title
        required property string details
        required property string amountText
        required property bool hasAmount
        required property string currency
        required property int priority
        required property bool purchased
        required property string spokenName
        // The record, handed on to the sheets unchanged.
        required property var item
        required property int index
        required property bool fresh
        property bool entering: false
        width: ListView.view ? ListView.view.width : 0
        height: tile.implicitHeight + 8
        WishTile {
            id: tile
            width: parent.width
            height: implicitHeight
            planId: slot.planId
            title: slot.title
            details: slot.details
            amountText: slot.amountText
            hasAmount: slot.hasAmount
            currency: slot.currency
            priority: slot.priority
            purchased: slot.purchased
            spokenName: slot.spokenName
            item: slot.item
            readonly property bool enters: slot.entering || slot.fresh
            opacity: enters ? 0 : 1
            property real slide: enters ? 0.05 : 0
            transform: Translate { y: tile.slide * tile.height }
            SequentialAnimation {
                running: tile.enters
                // Capped, so a long list does not keep its lower tiles hidden for seconds.
                PauseAnimation { duration: slot.entering && Ui.motion ? Math.max(0, Math.min(40 * slot.index, 400)) : 0 }
                ParallelAnimation {
                    NumberAnimation { target: tile; property: "opacity"; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
                    NumberAnimation { target: tile; property: "slide"; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
                }
            }
        }
    }

    // The tiles of one priority, as a section of the narrow layout or a wide column.
    component PrioritySection: Column {
        id: section
        property int priority: 2
        property bool column: false
        property PlanRowsModel rows
        property Flickable viewport
        property bool entering: false
        readonly property int count: rows ? rows.count : 0
        objectName: "prioritySection" + priority
        visible: column || count > 0
        PlanSectionHeader {
            width: parent.width
            text: section.priority === 1 ? Texts.set.priorityMust
                : (section.priority === 3 ? Texts.set.priorityNice : Texts.set.priorityShould)
            color: Theme.Palette.priorityColor(section.priority)
        }
        // Only the tiles in view are made: a section can hold thousands.
        LazyRows {
            width: parent.width
            viewport: section.viewport
            model: section.rows
            // The delegate reads the section's id; see the note on Bound below.
            delegate: TileSlot { entering: section.entering } // qmllint disable unqualified
        }
        PlanHint {
            width: parent.width
            visible: section.column && section.count === 0
            gap: 12
            horizontalAlignment: Text.AlignHCenter
            text: "\u2014"
        }
    }

    Flickable {
        id: flick
        objectName: "plansList"
        anchors.fill: parent
        contentWidth: width
        // Room to scroll the last tile clear of the floating add button.
        contentHeight: content.height + 16 + Ui.addButtonSize + 2 * Ui.addButtonMargin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: content
            y: 16
            // 24 from the edge in columns, as the feed and the calendar keep.
            width: Math.min(flick.width, screen.columns ? 1480 : 920) - (screen.columns ? 48 : 32)
            x: (flick.width - width) / 2

            ScreenHeader {
                width: parent.width
                title: Texts.set.plansTitle
                HeaderButton {
                    objectName: "addPaymentButton"
                    text: Texts.set.paymentButton
                    color: Theme.Palette.amber
                    iconName: "add"
                    tooltip: Texts.set.recurringHint
                    onClicked: screen.openPayment()
                }
                HeaderButton {
                    objectName: "addPlanButton"
                    text: Texts.set.planButton
                    color: Theme.Palette.violet
                    iconName: "add"
                    tooltip: Texts.set.planHint
                    onClicked: screen.openNewPlan()
                }
            }
            Item { width: 1; height: 6 }
            PriorityTotals { width: parent.width; lines: wishlist.totals }

            // Regular payments.
            PlanSectionHeader {
                width: parent.width
                text: Texts.set.recurringPayments
                color: Theme.Palette.amber
            }
            PlanHint {
                width: parent.width
                visible: wishlist.rules.length === 0
                text: Texts.set.noPaymentsYet
            }
            // The delegates and layouts below read this file's ids. Binding them to the file
            // (ComponentBehavior: Bound) would let the linter see it, but Qt 6.4's Loader
            // refuses bound components, and the layouts come through Loaders.
            // qmllint disable unqualified
            Repeater {
                model: wishlist.rules
                Item {
                    id: ruleSlot
                    required property planRule modelData
                    width: content.width
                    height: ruleTile.implicitHeight + 8
                    RuleTile {
                        id: ruleTile
                        width: parent.width
                        height: implicitHeight
                        rule: ruleSlot.modelData
                        NumberAnimation on opacity { from: 0; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
                    }
                }
            }

            // Plans: only the layout on show is built.
            Loader {
                id: plansLayout
                objectName: "plansLayout"
                width: parent.width
                sourceComponent: screen.columns ? wideLayout : narrowLayout
            }

            // Purchased, folded at first.
            Item {
                width: parent.width
                height: purchasedRow.height + 26
                visible: wishlist.purchasedCount > 0
                AbstractButton {
                    id: purchasedRow
                    objectName: "purchasedToggle"
                    y: 18
                    width: parent.width
                    height: 32
                    hoverEnabled: true
                    checkable: true
                    checked: screen.purchasedUnfolded
                    onClicked: screen.purchasedUnfolded = !screen.purchasedUnfolded
                    Accessible.role: Accessible.Button
                    Accessible.name: Texts.set.purchased + " \u00B7 " + wishlist.purchasedCount
                    Accessible.ignored: !parent.visible
                    Accessible.onPressAction: clicked()
                    FocusRing { controlRadius: 8; outset: 0 }
                    background: Rectangle {
                        radius: 8
                        color: Theme.Palette.text
                        opacity: purchasedRow.pressed ? 0.07 : (purchasedRow.hovered ? 0.03 : 0)
                    }
                    contentItem: Row {
                        spacing: 6
                        leftPadding: 0
                        Text {
                            objectName: "purchasedLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: Texts.set.purchased.toUpperCase() + " \u00B7 " + wishlist.purchasedCount
                            font.family: AppType.text(12).family
                            font.pixelSize: 12
                            font.weight: 800
                            font.letterSpacing: 0.8
                            color: Theme.Palette.muted
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "keyboard_arrow_down"
                            size: 18
                            color: Theme.Palette.muted
                            rotation: screen.purchasedUnfolded ? 180 : 0
                            Behavior on rotation { NumberAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
                        }
                    }
                }
            }
            Loader {
                objectName: "purchasedList"
                width: parent.width
                active: screen.purchasedUnfolded && wishlist.purchasedCount > 0
                sourceComponent: LazyRows {
                    id: purchasedRows
                    // Unfolding plays the tiles' entry once.
                    property bool opening: true
                    width: content.width
                    viewport: flick
                    model: wishlist.purchasedModel
                    delegate: TileSlot { entering: purchasedRows.opening }
                    Timer { interval: 800; running: true; onTriggered: purchasedRows.opening = false }
                }
            }
        }
    }

    // ---- one column, below 1100: a section per priority that has plans ----
    Component {
        id: narrowLayout
        Column {
            width: content.width
            PlanSectionHeader {
                width: parent.width
                visible: wishlist.openCount === 0
                text: Texts.set.plansTitle
                color: Theme.Palette.violet
            }
            PlanHint {
                objectName: "nothingPlannedHint"
                width: parent.width
                visible: wishlist.openCount === 0
                text: Texts.set.nothingPlanned
            }
            PrioritySection { width: parent.width; viewport: flick; entering: screen.entering; priority: 1; rows: wishlist.mustModel }
            PrioritySection { width: parent.width; viewport: flick; entering: screen.entering; priority: 2; rows: wishlist.shouldModel }
            PrioritySection { width: parent.width; viewport: flick; entering: screen.entering; priority: 3; rows: wishlist.niceModel }
        }
    }

    // ---- from 1100: three equal columns, aligned at the top ----
    Component {
        id: wideLayout
        Row {
            id: wideRow
            width: content.width
            spacing: 16
            readonly property real columnWidth: (width - 2 * spacing) / 3
            PrioritySection { width: wideRow.columnWidth; viewport: flick; entering: screen.entering; priority: 1; column: true; rows: wishlist.mustModel }
            PrioritySection { width: wideRow.columnWidth; viewport: flick; entering: screen.entering; priority: 2; column: true; rows: wishlist.shouldModel }
            PrioritySection { width: wideRow.columnWidth; viewport: flick; entering: screen.entering; priority: 3; column: true; rows: wishlist.niceModel }
        }
    }
    // qmllint enable unqualified
}
