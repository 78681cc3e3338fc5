import QtQuick
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A bundled rounded icon tinted in one colour.
Image {
    id: icon
    property string name
    property color color: Theme.Palette.text
    property real size: 24

    width: size
    height: size
    sourceSize.width: Math.ceil(size * Screen.devicePixelRatio)
    sourceSize.height: Math.ceil(size * Screen.devicePixelRatio)
    source: IconSource.url(name, color)
    fillMode: Image.PreserveAspectFit
    smooth: true
}
