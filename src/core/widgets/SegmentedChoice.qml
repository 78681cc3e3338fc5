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
    // Never set: what a segment reads while the list it came from is being replaced.
    property choiceOption blank

    implicitWidth: 320
    implicitHeight: 40
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName
    Accessible.ignored: !visible

    // The outline is drawn over the segments, so that a tinted end segment keeps the frame's
    // rounded corners inside it instead of poking square ones out.
    Item {
        id: frame
        anchors.fill: parent
        readonly property real radius: height / 2

        Row {
            anchors.fill: parent
            Repeater {
                id: segments
                // By count, not by the list: relabelled options (another language) keep their
                // segments, and the keyboard focus on the chosen one.
                model: choice.options.length
                RadioButton {
                    id: segment
                    required property int index
                    readonly property choiceOption modelData: choice.options[index] ?? choice.blank
                    readonly property bool selected: choice.value === modelData.value
                    readonly property bool first: index === 0
                    readonly property bool last: index === choice.options.length - 1
                    width: frame.width / Math.max(1, choice.options.length)
                    height: frame.height
                    hoverEnabled: true
                    padding: 0
                    indicator: Item {}
                    autoExclusive: false
                    checked: selected
                    text: modelData.label
                    objectName: "segment-" + modelData.value
                    // One Tab stop, the chosen segment; the arrows choose its neighbours.
                    focusPolicy: selected ? Qt.StrongFocus : Qt.ClickFocus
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
                    Keys.onLeftPressed: choice.step(index, -1)
                    Keys.onRightPressed: choice.step(index, 1)

                    background: Item {
                        // Rounded like the frame at the outer end, square at the inner one:
                        // the fill runs past the inner edge into the clip.
                        clip: true
                        Rectangle {
                            x: segment.first ? 0 : -frame.radius
                            width: parent.width + (segment.first ? 0 : frame.radius)
                                   + (segment.last ? 0 : frame.radius)
                            height: parent.height
                            radius: segment.first || segment.last ? frame.radius : 0
                            color: segment.selected ? Theme.Palette.tint(choice.tint, 0.16)
                                 : (segment.hovered ? Theme.Palette.tint(Theme.Palette.text, 0.04) : "transparent")
                            Behavior on color { ColorAnimation { duration: Ui.fast } }
                        }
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
                    FocusRing {
                        controlRadius: segment.first || segment.last ? frame.radius : 0
                        outset: 0
                    }
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: frame.radius
            color: "transparent"
            border.width: 1
            border.color: Theme.Palette.border
        }
    }

    // Chooses the neighbour of segment `index` on side `delta` and takes the keyboard there.
    function step(index, delta) {
        const next = index + delta
        if (next < 0 || next >= options.length)
            return
        chosen(options[next].value)
        const item = segments.itemAt(next)
        if (item)
            item.forceActiveFocus(Qt.TabFocusReason)
    }
}
