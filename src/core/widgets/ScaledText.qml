import QtQuick
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// Text at a size of the type scale that may fall between whole pixels (12.5, 13.5): laid
// out at a whole size (AppType.layoutPixelSize) and drawn scaled back to `size`, so it
// measures and looks that size. Whole sizes are drawn as they are. Always plain text: what
// it shows may come from elsewhere (a synced title, a server's error), and rich text would
// fetch and draw whatever markup it names.
Item {
    id: root
    property real size: 13
    property int weight: 400
    // The face and weight; its size is replaced by `size`.
    property font font: AppType.text(size, weight)
    property alias text: label.text
    property alias color: label.color
    property alias elide: label.elide
    property alias wrapMode: label.wrapMode
    property alias horizontalAlignment: label.horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    property alias lineHeight: label.lineHeight
    property alias maximumLineCount: label.maximumLineCount
    readonly property real drawScale: size / label.font.pixelSize

    implicitWidth: label.implicitWidth * drawScale
    implicitHeight: label.implicitHeight * drawScale
    baselineOffset: label.baselineOffset * drawScale

    Text {
        id: label
        font: AppType.atLayoutSize(root.font, root.size)
        color: Theme.Palette.text
        width: root.width / root.drawScale
        height: root.height / root.drawScale
        scale: root.drawScale
        transformOrigin: Item.TopLeft
        textFormat: Text.PlainText
    }
}
