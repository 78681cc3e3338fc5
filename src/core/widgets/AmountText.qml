import QtQuick
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A money amount: weight 800, tabular figures, line height 1.1.
ScaledText {
    size: 15
    font: AppType.amount(size)
    color: Theme.Palette.text
    lineHeight: 1.1
}
