pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Expenses
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// What is still to come this month, and the wishlist without a date.
GlassCard {
    id: card
    objectName: "upcomingCard"
    property HomeModel model
    property real slide: 0.04
    radius: 20
    padding: 16
    visible: model.upcomingShown
    implicitHeight: column.implicitHeight + 2 * padding
    opacity: 0
    transform: Translate { y: card.slide * card.height }

    ParallelAnimation {
        running: card.visible
        NumberAnimation { target: card; property: "opacity"; from: 0; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
        NumberAnimation { target: card; property: "slide"; from: 0.04; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
    }

    ColumnLayout {
        id: column
        width: card.width - 2 * card.padding
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            spacing: 6
            Row {
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: SpokenNames.labelledAmounts(Texts.set.upcoming, card.model.upcomingTotals)
                Accessible.description: Texts.set.upcomingTooltip
                Accessible.ignored: !visible
                Icon { name: "star_shine"; size: 15; color: Theme.Palette.violet; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: Texts.set.upcoming.toUpperCase()
                    font.family: AppType.text(12).family
                    font.pixelSize: 12
                    font.weight: 800
                    font.letterSpacing: 0.8
                    color: Theme.Palette.violet
                    anchors.verticalCenter: parent.verticalCenter
                }
                HoverHandler { id: headHover }
                AppToolTip { shown: headHover.hovered; delay: 600; text: Texts.set.upcomingTooltip }
            }
            Item { Layout.fillWidth: true }
            Repeater {
                model: card.model.upcomingTotals
                AmountText {
                    required property feedAmount modelData
                    size: 15
                    text: modelData.text
                    color: Theme.Palette.forCurrency(modelData.currency)
                }
            }
        }
        Repeater {
            model: card.model.upcomingItems
            FeedUpcomingRow {
                required property feedUpcoming modelData
                Layout.fillWidth: true
                item: modelData
            }
        }
        ScaledText {
            visible: card.model.upcomingItems.length === 0
            text: Texts.set.nothingScheduled
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !visible
            size: 12.5
            color: Theme.Palette.muted
        }
        Rectangle {
            visible: card.model.undatedTotals.length > 0
            Layout.fillWidth: true
            Layout.topMargin: 6
            height: 1
            color: Theme.Palette.border
        }
        RowLayout {
            visible: card.model.undatedTotals.length > 0
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 6
            Accessible.role: Accessible.StaticText
            Accessible.name: SpokenNames.labelledAmounts(Texts.set.wishlistWithoutDate, card.model.undatedTotals)
            Accessible.ignored: !visible
            Icon { name: "favorite"; size: 13; color: Theme.Palette.muted }
            Text {
                Layout.fillWidth: true
                text: Texts.set.wishlistWithoutDate
                font: AppType.text(12)
                color: Theme.Palette.muted
                elide: Text.ElideRight
            }
            Repeater {
                model: card.model.undatedTotals
                AmountText {
                    required property feedAmount modelData
                    size: 12
                    text: modelData.text
                    color: Theme.Palette.textDim
                }
            }
        }
    }
}
