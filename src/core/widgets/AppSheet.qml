import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme

// A form over the current screen: a bottom sheet below the wide breakpoint, a centred
// dialog from it. Opened through `Sheets.showAppSheet`; the content closes it with
// `sheet.finish(value)`, and `done(value)` follows (undefined when dismissed).
Popup {
    id: sheet
    objectName: "appSheet"
    property Component contentComponent
    // The content's first values by property name: whatever that content declares.
    property var contentProperties: ({})
    // What the content finished with: each sheet has a result of its own kind.
    property var result
    // Decided once, from the window's width when the sheet opens.
    property bool bottomSheet: true
    readonly property Item contentItemLoaded: loader.item as Item
    // What screen readers call the sheet (Sheets.nameForScreenReaders): the content's
    // `heading`, when it has one.
    property string heading
    signal done(var result)

    function finish(value) {
        result = value
        close()
    }

    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0

    readonly property real areaWidth: parent ? parent.width : 0
    readonly property real areaHeight: parent ? parent.height : 0

    width: bottomSheet ? areaWidth : Math.min(520, areaWidth - 48)
    height: bottomSheet
            ? Math.min(loader.implicitHeight + handle.height, areaHeight)
            : Math.min(loader.implicitHeight, areaHeight - 48)
    x: bottomSheet ? 0 : (areaWidth - width) / 2
    y: bottomSheet ? areaHeight - height + dragOffset : (areaHeight - height) / 2

    // How far the bottom sheet is pulled down; let go past a quarter of its height, it
    // closes, otherwise it springs back.
    property real dragOffset: 0
    function dragTo(translationY) {
        dragOffset = Math.max(0, translationY)
    }
    function dragEnded() {
        if (dragOffset > height * 0.25)
            close()
        dragOffset = 0
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: sheet.bottomSheet ? 28 : 24
            color: Theme.Palette.surfaceLow
            border.width: sheet.bottomSheet ? 0 : 1
            border.color: Theme.Palette.border
        }
        // The bottom sheet's lower corners are square.
        Rectangle {
            visible: sheet.bottomSheet
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 28
            color: Theme.Palette.surfaceLow
        }
    }

    contentItem: Item {
        // The whole sheet drags, from its fields and buttons too, while its content fits;
        // once the content scrolls, vertical drags scroll it and the handle drags the sheet.
        DragHandler {
            enabled: sheet.bottomSheet && !content.scrolls
            target: null
            xAxis.enabled: false
            onTranslationChanged: sheet.dragTo(translation.y)
            onActiveChanged: if (!active) sheet.dragEnded()
        }
        Item {
            id: handle
            width: parent.width
            height: sheet.bottomSheet ? 20 : 0
            Rectangle {
                visible: sheet.bottomSheet
                anchors.centerIn: parent
                width: 36
                height: 4
                radius: 2
                color: Theme.Palette.border
            }
            DragHandler {
                enabled: sheet.bottomSheet && content.scrolls
                target: null
                xAxis.enabled: false
                onTranslationChanged: sheet.dragTo(translation.y)
                onActiveChanged: if (!active) sheet.dragEnded()
            }
        }
        Flickable {
            id: content
            readonly property bool scrolls: contentHeight > height + 0.5
            interactive: scrolls
            anchors.top: handle.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentWidth: width
            contentHeight: loader.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Loader {
                id: loader
                width: parent.width
                sourceComponent: sheet.contentComponent
                onLoaded: {
                    if (item.hasOwnProperty("sheet"))
                        item.sheet = sheet
                    if (item.hasOwnProperty("heading"))
                        sheet.heading = Qt.binding(() => loader.item ? loader.item["heading"] : "")
                    for (const key in sheet.contentProperties)
                        item[key] = sheet.contentProperties[key]
                }
            }
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: Ui.fast
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: Ui.fast
            easing.type: Easing.InCubic
        }
    }

    onClosed: {
        done(result)
        destroy()
    }
}
