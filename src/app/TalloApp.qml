import QtQuick
import QtQuick.Controls.Basic
import Dravik
import Dravik.Presentation

// The root: starts the application's jobs and holds the page stack, with the entry gate
// at its bottom. Pages such as Settings are pushed above the gate.
Item {
    id: root
    objectName: "talloApp"

    function openSettingsPage() {
        pushBuilt(Navigation.source(Navigation.SettingsPage))
    }
    function openSearchPage() {
        pushBuilt(Navigation.source(Navigation.SearchPage))
    }
    // A page nothing provides (an empty address) opens nothing.
    function pushBuilt(url) {
        if (url.toString().length > 0)
            pages.push(url)
    }

    StackView {
        id: pages
        objectName: "pages"
        anchors.fill: parent
        initialItem: Gate {
            onOpenSettings: root.openSettingsPage()
            onOpenSearch: root.openSearchPage()
        }
        // The page on top takes the keyboard: after Settings closes, the shell's shortcuts
        // work again without a click.
        onCurrentItemChanged: if (currentItem) currentItem.forceActiveFocus()
    }

    Component.onCompleted: TalloAppState.start()
}
