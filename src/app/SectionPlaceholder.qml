import QtQuick
import Dravik
import Dravik.Widgets

// A section whose screen is not built yet shows its title.
Item {
    property string title
    DisplayText {
        x: 24
        y: 24
        size: 22
        text: parent.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
        Accessible.ignored: !visible
    }
}
