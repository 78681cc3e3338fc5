import QtQuick
import QtQuick.Controls.Basic
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// A round month arrow: the feed's month header and the date picker.
AbstractButton {
    id: chevron
    property string iconName: "chevron_left"
    // What a screen reader reads: "Previous month", "Next month".
    property string label
    Accessible.name: label
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()
    implicitWidth: 34
    implicitHeight: 34
    hoverEnabled: true
    background: Rectangle {
        radius: width / 2
        color: chevron.pressed ? Theme.Palette.surfaceHigh : Theme.Palette.surfaceLow
        Behavior on color { ColorAnimation { duration: Ui.fast } }
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: chevron.iconName
            size: 20
            color: Theme.Palette.textDim
        }
    }
    FocusRing { controlRadius: width / 2 }
}
