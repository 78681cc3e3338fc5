import QtQuick
import QtQuick.Layouts
import Dravik.Widgets

// A section's title row with its action buttons at the right.
RowLayout {
    id: header
    property string title
    default property alias actions: actionRow.data
    spacing: 0

    DisplayText {
        Layout.fillWidth: true
        size: 22
        text: header.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
        Accessible.ignored: !visible
    }
    Row {
        id: actionRow
        spacing: 8
        Layout.alignment: Qt.AlignVCenter
    }
}
