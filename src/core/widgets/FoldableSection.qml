import QtQuick
import QtQuick.Controls.Basic
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A titled section that folds its content away, folded at first, with no lines around it.
// The content is made once and kept while folded; `opened()` tells of each unfolding.
Column {
    id: section
    property string title
    property color titleColor: Theme.Palette.muted
    property real titleSize: 12.5
    property bool expanded: false
    default property alias content: body.data
    signal opened()

    spacing: 0

    function toggle() {
        expanded = !expanded
        if (expanded)
            opened()
    }

    AbstractButton {
        id: header
        objectName: "foldHeader"
        width: parent.width
        hoverEnabled: true
        topPadding: 10
        bottomPadding: 10
        text: section.title
        onClicked: section.toggle()
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.ignored: !section.visible
        Accessible.onPressAction: section.toggle()
        background: Item {}
        FocusRing { controlRadius: 8; outset: 0 }
        contentItem: Item {
            implicitHeight: Math.max(label.implicitHeight, chevron.height)
            ScaledText {
                id: label
                text: header.text
                size: section.titleSize
                weight: 600
                color: section.titleColor
                opacity: header.hovered ? 1 : 0.9
                width: parent.width - chevron.width - 8
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
            Icon {
                id: chevron
                name: "keyboard_arrow_down"
                size: 20
                color: section.titleColor
                rotation: section.expanded ? 180 : 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Behavior on rotation { NumberAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
            }
        }
    }

    Item {
        id: clipper
        width: parent.width
        height: section.expanded ? body.childrenRect.height : 0
        clip: true
        visible: height > 0
        Behavior on height { NumberAnimation { duration: Ui.fast; easing.type: Easing.OutCubic } }
        Item {
            id: body
            width: parent.width
            height: childrenRect.height
            opacity: section.expanded ? 1 : 0
            // Folded controls stay out of the accessibility tree and the tab chain.
            enabled: section.expanded
            Behavior on opacity { NumberAnimation { duration: Ui.fast } }
        }
    }
}
