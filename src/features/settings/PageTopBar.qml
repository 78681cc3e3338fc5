import QtQuick
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// The top bar of a page pushed from Settings: the back control and the page's title.
Item {
    id: bar
    property string title
    signal back()
    width: parent ? parent.width : 0
    height: 64
    Row {
        x: 12
        spacing: 8
        anchors.verticalCenter: parent.verticalCenter
        BackButton {
            onClicked: bar.back()
            anchors.verticalCenter: parent.verticalCenter
        }
        DisplayText {
            objectName: "pageTitle"
            size: 20
            text: bar.title
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
}
