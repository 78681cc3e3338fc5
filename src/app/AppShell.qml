import QtQuick
import QtQuick.Controls.Basic
import Dravik
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n
import Dravik.Presentation

// The frame around the four sections: a rail from the wide breakpoint, a bottom bar below
// it; shortcuts Ctrl/Meta+N, Ctrl/Meta+1..4, Ctrl/Meta+, and Ctrl/Meta+F while the focus is inside.
FocusScope {
    id: shell
    objectName: "appShell"
    signal openSettings()
    signal openSearch()

    property int currentIndex: 0
    readonly property bool wide: Ui.isWide(width)
    // The four sections' names and icons, by index.
    readonly property list<string> sectionLabels: [
        Texts.set.feed, Texts.set.calendar, Texts.set.plans, Texts.set.stats
    ]
    readonly property list<string> sectionIcons: [
        "view_agenda", "calendar_month", "star_shine", "donut_small"
    ]
    readonly property Item currentSection: host.currentSection
    readonly property int shownIndex: host.shownIndex

    function select(index) {
        if (index !== currentIndex)
            currentIndex = index
    }
    function openQuickAdd() {
        return Navigation.openSheet(Navigation.QuickAddSheet, shell, {})
    }

    Keys.onPressed: function (event) {
        const action = ShellSections.actionFor(event.key, event.modifiers)
        if (action < 0)
            return
        event.accepted = true
        if (action === 0)
            openQuickAdd()
        else if (action === ShellSections.settingsAction)
            openSettings()
        else if (action === ShellSections.searchAction)
            openSearch()
        else
            select(action - 1)
    }

    NavRail {
        id: rail
        visible: shell.wide
        height: parent.height
        labels: shell.sectionLabels
        icons: shell.sectionIcons
        currentIndex: shell.currentIndex
        onSelected: function (index) { shell.select(index) }
        onSettings: shell.openSettings()
        onSearch: shell.openSearch()
    }
    Rectangle {
        id: divider
        visible: shell.wide
        x: rail.width
        width: 1
        height: parent.height
        color: Theme.Palette.border
    }

    Item {
        id: content
        objectName: "shellContent"
        x: shell.wide ? rail.width + 1 : 0
        width: parent.width - x
        height: parent.height - (shell.wide ? 0 : bar.height)
        clip: true

        Loader {
            id: banner
            width: parent.width
            source: Navigation.source(Navigation.UpdateBanner)
        }
        SectionHost {
            id: host
            y: banner.height
            width: parent.width
            height: parent.height - banner.height
            index: shell.currentIndex
        }
        UndoBar { }
    }

    BottomBar {
        id: bar
        visible: !shell.wide
        width: parent.width
        anchors.bottom: parent.bottom
        labels: shell.sectionLabels
        icons: shell.sectionIcons
        currentIndex: shell.currentIndex
        onSelected: function (index) { shell.select(index) }
        onSettings: shell.openSettings()
        onSearch: shell.openSearch()
    }

    AddButton {
        id: fab
        objectName: "addButton"
        shown: !shell.wide && shell.currentIndex === 0
        anchors.right: parent.right
        anchors.bottom: bar.top
        anchors.margins: Ui.addButtonMargin
        onClicked: shell.openQuickAdd()
    }

    FileOpener { }

    Component.onCompleted: forceActiveFocus()
}
