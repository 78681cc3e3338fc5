import QtQuick
import Dravik
import Dravik.Widgets

// Offers a file given to the program, or dropped onto the window, for import: the import
// sheet opens with it. Nothing happens while that feature is not part of the build.
DropArea {
    id: opener
    anchors.fill: parent
    keys: ["text/uri-list"]

    function offer(path) {
        const url = Sheets.featureFile("Import/ImportSheet.qml")
        if (path.length === 0 || url.toString().length === 0)
            return
        Sheets.showAppSheet(opener, Qt.createComponent(url), { "path": path })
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
