pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// The wide layout's rail: logo, the four destinations with labels, Search and Settings at the bottom.
Rectangle {
    id: rail
    objectName: "navRail"
    property list<string> labels
    property list<string> icons
    property int currentIndex: 0
    signal selected(int index)
    signal settings()
    signal search()

    width: 96
    color: Theme.Palette.surfaceLow

    TalloLogo {
        id: logo
        size: 40
        y: 20
        anchors.horizontalCenter: parent.horizontalCenter
    }

    Column {
        anchors.top: logo.bottom
        anchors.topMargin: 28
        width: parent.width
        spacing: 12
        Repeater {
            model: rail.labels.length
            delegate: NavDestination {
                required property int index
                objectName: "railDestination" + index
                width: rail.width
                label: rail.labels[index]
                iconName: rail.icons[index]
                selected: rail.currentIndex === index
                onClicked: rail.selected(index)
            }
        }
    }

    AbstractButton {
        id: searchButton
        objectName: "searchButton"
        width: 48
        height: 48
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: settingsButton.top
        anchors.bottomMargin: 8
        hoverEnabled: true
        onClicked: rail.search()
        Accessible.name: Texts.set.search
        Accessible.ignored: !visible
        Accessible.onPressAction: clicked()
        background: Rectangle {
            radius: 14
            color: searchButton.pressed ? Theme.Palette.surfaceHigh
                 : searchButton.hovered ? Theme.Palette.surface : "transparent"
        }
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                name: "search"
                size: 24
                color: searchButton.hovered ? Theme.Palette.text : Theme.Palette.textDim
            }
        }
        AppToolTip { shown: searchButton.hovered; delay: 600; text: Texts.set.search }
        FocusRing { controlRadius: 14 }
    }

    AbstractButton {
        id: settingsButton
        objectName: "settingsButton"
        width: 48
        height: 48
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        hoverEnabled: true
        onClicked: rail.settings()
        Accessible.name: Texts.set.settings
        Accessible.ignored: !visible
        Accessible.onPressAction: clicked()
        background: Rectangle {
            radius: 14
            color: settingsButton.pressed ? Theme.Palette.surfaceHigh
                 : settingsButton.hovered ? Theme.Palette.surface : "transparent"
        }
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                name: "settings"
                size: 24
                color: settingsButton.hovered ? Theme.Palette.text : Theme.Palette.textDim
            }
        }
        AppToolTip { shown: settingsButton.hovered; delay: 600; text: Texts.set.settings }
        FocusRing { controlRadius: 14 }
    }
}
