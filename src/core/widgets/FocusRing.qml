import QtQuick
import Dravik.Widgets
import Dravik.Theme as Theme

// The keyboard focus of `target` (its parent unless told): a 2 px accent ring around its
// parent following the corners, shown only while the focus came from the keyboard. It lies
// `outset` outside, clear of an accent fill; 0 keeps it inside a control that clips.
Rectangle {
    id: ring
    objectName: "focusRing"
    property Item target: parent
    // The control's own corner radius.
    property real controlRadius: 12
    property real outset: 3
    // A further condition: the selected one of several parts that share one focus.
    property bool active: true

    x: -outset
    y: -outset
    width: (parent ? parent.width : 0) + 2 * outset
    height: (parent ? parent.height : 0) + 2 * outset
    radius: controlRadius > 0 ? controlRadius + outset : 0
    z: 100
    color: "transparent"
    border.width: 2
    border.color: Theme.Palette.accent
    visible: active && target !== null && KeyboardFocus.item === target
}
