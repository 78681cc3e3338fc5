pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Dravik.Stats
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// One currency's month: its total, what is still planned, and a bar per tag.
GlassCard {
    id: card
    objectName: "statsCard"
    property string currency: "RUB"
    property string title
    property string totalText
    property string plannedText
    property string spokenName
    property StatsBarsModel bars: null
    padding: 16
    radius: 20
    implicitHeight: column.implicitHeight + 2 * padding
    Accessible.role: Accessible.Grouping
    Accessible.name: spokenName
    Accessible.ignored: !visible

    ColumnLayout {
        id: column
        width: card.width - 2 * card.padding
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "statsCardTitle"
                Layout.fillWidth: true
                text: card.title
                font: AppType.text(13, 700)
                color: Theme.Palette.textDim
                elide: Text.ElideRight
            }
            AmountText {
                objectName: "statsCardTotal"
                size: 20
                text: card.totalText
                color: Theme.Palette.forCurrency(card.currency)
            }
        }
        RowLayout {
            objectName: "stillPlanned"
            visible: card.plannedText.length > 0
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 6
            Icon {
                name: "star_shine"
                size: 14
                color: Theme.Palette.violet
            }
            ScaledText {
                Layout.fillWidth: true
                size: 12.5
                text: Texts.set.stillPlanned
                color: Theme.Palette.muted
                elide: Text.ElideRight
            }
            AmountText {
                size: 13
                text: card.plannedText
                color: Theme.Palette.violet
            }
        }
        Item {
            visible: barList.count > 0
            Layout.preferredHeight: 14
        }
        Repeater {
            id: barList
            model: card.bars
            TagBar {
                required label
                required iconKey
                required color
                required amountText
                required share
                required delay
                required spokenName
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
            }
        }
    }
}
