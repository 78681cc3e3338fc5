pragma ComponentBehavior: Bound
import QtQuick
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// The narrow layout's bottom navigation bar.
Rectangle {
    id: bar
    objectName: "bottomBar"
    property list<string> labels
    property list<string> icons
    property int currentIndex: 0
    signal selected(int index)
    signal settings()
    signal search()
    // The four sections and, last, the ways into Search and Settings.
    readonly property real slotWidth: width / (labels.length + 2)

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
                width: bar.slotWidth
                label: bar.labels[index]
                iconName: bar.icons[index]
                selected: bar.currentIndex === index
                onClicked: bar.selected(index)
            }
        }
        // Opens a page rather than showing a section, so it is never marked selected.
        NavDestination {
            objectName: "barSearchButton"
            width: bar.slotWidth
            label: Texts.set.search
            iconName: "search"
            onClicked: bar.search()
        }
        NavDestination {
            objectName: "barSettingsButton"
            width: bar.slotWidth
            label: Texts.set.settings
            iconName: "settings"
            onClicked: bar.settings()
        }
    }
}
