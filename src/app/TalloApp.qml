import QtQuick
import QtQuick.Controls.Basic
import Dravik
import Dravik.L10n

// The root: starts the application's jobs and holds the page stack, with the entry gate
// at its bottom. Pages such as Settings are pushed above the gate.
Item {
    id: root
    objectName: "talloApp"

    function openSettingsPage() {
        openPage(ShellSections.settingsSource())
    }
    function openSearchPage() {
        pushBuilt(ShellSections.searchSource())
    }
    // A page that has not landed (an empty address) opens nothing.
    function pushBuilt(url) {
        if (url.toString().length > 0)
            pages.push(url)
    }
    function openPage(url) {
        if (url.toString().length > 0)
            pages.push(url)
        else
            pages.push(placeholderPage, { "title": Texts.set.settings })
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

    Component {
        id: placeholderPage
        PlaceholderPage {
            // The page stack makes this one and refuses components bound to their file in
            // Qt 6.4, so the linter cannot know that `pages` is this file's.
            // qmllint disable unqualified
            onBack: pages.pop()
            // qmllint enable unqualified
        }
    }

    Component.onCompleted: TalloAppState.start()
}
