pragma ComponentBehavior: Bound
import QtQuick
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme

// The narrow layout's bottom navigation bar.
Rectangle {
    id: bar
    objectName: "bottomBar"
    property list<string> labels
    property list<string> icons
    property int currentIndex: 0
    signal selected(int index)

    height: 76
    color: Theme.Palette.surfaceLow

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.Palette.border
    }
    Row {
        y: 8
        width: parent.width
        Repeater {
            model: bar.labels.length
            delegate: NavDestination {
                required property int index
                objectName: "barDestination" + index
                width: bar.width / bar.labels.length
                label: bar.labels[index]
                iconName: bar.icons[index]
                selected: bar.currentIndex === index
                onClicked: bar.selected(index)
            }
        }
    }
}
