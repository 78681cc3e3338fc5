import QtQuick
import QtQuick.Controls.Basic
import Dravik.Expenses
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// A recent entry offered with one click: tag dot, title, amount.
AbstractButton {
    id: chip
    objectName: "suggestionChip"
    property quickAddSuggestion suggestion
    hoverEnabled: true
    Accessible.name: SpokenNames.join([suggestion.title, suggestion.amountText])
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()
    leftPadding: 12
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    background: Rectangle {
        radius: 20
        color: Theme.Palette.surfaceLow
        border.width: 1
        border.color: Theme.Palette.border
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Theme.Palette.text
            opacity: chip.pressed ? 0.08 : (chip.hovered ? 0.03 : 0)
        }
    }
    contentItem: Row {
        spacing: 6
        Rectangle {
            width: 7
            height: 7
            radius: 3.5
            color: chip.suggestion.color.length > 0 ? Theme.Palette.hexToColor(chip.suggestion.color) : Theme.Palette.muted
            anchors.verticalCenter: parent.verticalCenter
        }
        ScaledText {
            text: chip.suggestion.title
            size: 12.5
            weight: 600
            color: Theme.Palette.text
            anchors.verticalCenter: parent.verticalCenter
        }
        AmountText {
            size: 11.5
            text: chip.suggestion.amountText
            color: Theme.Palette.muted
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    FocusRing { controlRadius: 20 }
}
