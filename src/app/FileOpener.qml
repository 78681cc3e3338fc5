import QtQuick
import Dravik
import Dravik.Presentation

// Offers a file given to the program, or dropped onto the window, for import: the import
// sheet opens with it. Nothing happens when nothing provides the import sheet.
DropArea {
    id: opener
    anchors.fill: parent
    keys: ["text/uri-list"]

    function offer(path) {
        if (path.length > 0)
            Navigation.openSheet(Navigation.ImportSheet, opener, { "path": path })
    }

    onDropped: drop => {
        if (!drop.hasUrls)
            return
        drop.accept(Qt.CopyAction)
        AppSession.openDropped(drop.urls[0])
    }

    Timer {
        // Once the shell's first frame is up, a file handed to the program at start or dropped.
        running: AppSession.fileToOpen.length > 0
        interval: 0
        onTriggered: {
            const path = AppSession.fileToOpen
            AppSession.fileTaken()
            opener.offer(path)
        }
    }
}
