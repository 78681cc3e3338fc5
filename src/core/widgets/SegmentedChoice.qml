pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// One of a few choices in a row of equal segments, exactly one selected, without a check
// mark. `chosen(value)` asks for another option, and `value` follows whatever the owner
// keeps.
Item {
    id: choice
    property list<choiceOption> options
    property string value
    property color tint: Theme.Palette.accent
    // What a screen reader calls the group.
    property string accessibleName
    signal chosen(string value)

    implicitWidth: 320
    implicitHeight: 40
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName
    Accessible.ignored: !visible

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.Palette.border
        clip: true

        Row {
            anchors.fill: parent
            Repeater {
                model: choice.options
                RadioButton {
                    id: segment
                    required property choiceOption modelData
                    required property int index
                    readonly property bool selected: choice.value === modelData.value
                    width: frame.width / Math.max(1, choice.options.length)
                    height: frame.height
                    hoverEnabled: true
                    padding: 0
                    indicator: Item {}
                    autoExclusive: false
                    checked: selected
                    text: modelData.label
                    objectName: "segment-" + modelData.value
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: text
                    Accessible.checkable: true
                    Accessible.checked: selected
                    Accessible.ignored: !choice.visible
                    Accessible.onPressAction: choice.chosen(modelData.value)
                    // The owner decides: the segment shows what it keeps, not the click.
                    onClicked: {
                        checked = Qt.binding(() => segment.selected)
                        if (!selected)
                            choice.chosen(modelData.value)
                    }

                    background: Rectangle {
                        color: segment.selected ? Theme.Palette.tint(choice.tint, 0.16)
                             : (segment.hovered ? Theme.Palette.tint(Theme.Palette.text, 0.04) : "transparent")
                        Behavior on color { ColorAnimation { duration: Ui.fast } }
                        Rectangle {
                            // The line between two segments.
                            visible: segment.index > 0
                            width: 1
                            height: parent.height
                            color: Theme.Palette.border
                        }
                    }
                    contentItem: Text {
                        text: segment.text
                        font: AppType.text(13, 600)
                        color: segment.selected ? choice.tint : Theme.Palette.textDim
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
