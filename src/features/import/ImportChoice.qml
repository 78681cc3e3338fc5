pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A labelled drop-down of the sheet: `label` above, one of `options` chosen by index.
Column {
    id: field
    property string label
    // A QStringList from the model or a list of texts: both read as an array of strings.
    property var options
    property int currentIndex: 0
    signal picked(int index)

    spacing: 6
    // Equal columns in the sheet's grid, whatever the texts chosen.
    Layout.fillWidth: true
    Layout.preferredWidth: 100
    ScaledText {
        text: field.label
        size: 12
        weight: 600
        color: Theme.Palette.textDim
    }
    ComboBox {
        id: box
        width: field.width
        implicitHeight: 40
        model: field.options
        currentIndex: field.currentIndex
        font: AppType.text(13.5, 500)
        Accessible.name: field.label
        onActivated: index => field.picked(index)
        background: Rectangle {
            radius: 12
            color: Theme.Palette.surfaceHigh
            border.width: box.visualFocus ? 2 : 1
            border.color: box.visualFocus ? Theme.Palette.accent : Theme.Palette.border
        }
        contentItem: Text {
            leftPadding: 12
            rightPadding: box.indicator.width + 8
            text: box.displayText
            font: box.font
            color: Theme.Palette.text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        popup.background: Rectangle {
            radius: 12
            color: Theme.Palette.surfaceHigh
            border.color: Theme.Palette.border
        }
        delegate: ItemDelegate {
            id: option
            required property int index
            required property string modelData
            width: box.width
            highlighted: box.highlightedIndex === index
            contentItem: Text {
                text: option.modelData
                font: box.font
                color: option.highlighted ? Theme.Palette.accent : Theme.Palette.text
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: option.highlighted ? Theme.Palette.tint(Theme.Palette.accent, 0.12) : "transparent"
            }
        }
    }
}
