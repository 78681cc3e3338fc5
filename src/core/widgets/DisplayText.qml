import QtQuick
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// Text in the display face ("Unbounded", weight 600, line height 1.15), always plain.
Text {
    textFormat: Text.PlainText
    property real size: 22
    font: AppType.display(size)
    color: Theme.Palette.text
    lineHeight: 1.15
    elide: Text.ElideRight
}
