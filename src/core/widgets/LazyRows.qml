import QtQuick

// Rows of a column that scrolls as a whole (`viewport`), of which only those in view and a
// little around them are made: a day can hold dozens of expenses, and a tap on it should cost
// what shows, not the whole day. The list inside sits over the part of this slot that is in
// view and scrolls with the column; the slot keeps the height of all the rows.
Item {
    id: rows
    property alias model: list.model
    property alias delegate: list.delegate
    // The Flickable this slot scrolls in.
    property Flickable viewport
    // Rows made beyond the edges of the view, in pixels.
    property alias cacheBuffer: list.cacheBuffer
    property alias spacing: list.spacing
    // Where the slot's parent sits, when it moves in the column without the column changing
    // size (a list's delegate shifted by the rows above it): its y, which keeps the part in
    // view current.
    property real moves: 0

    implicitHeight: list.count > 0 ? list.contentHeight : 0

    // The slot's top in the column's content. Moves when something above it grows or shrinks,
    // which also changes the column's height.
    readonly property real slotTop: {
        if (!viewport)
            return 0
        viewport.contentHeight
        viewport.width
        rows.moves
        rows.y
        rows.height
        return rows.mapToItem(viewport.contentItem, 0, 0).y
    }
    // The part of the slot in view, in its own coordinates.
    readonly property real shownFrom: viewport ? Math.max(0, Math.min(height, viewport.contentY - slotTop)) : 0
    readonly property real shownTo: viewport ? Math.max(shownFrom, Math.min(height, viewport.contentY + viewport.height - slotTop))
                                             : height

    ListView {
        id: list
        width: rows.width
        y: rows.shownFrom
        height: rows.shownTo - rows.shownFrom
        interactive: false
        cacheBuffer: 240
        onOriginYChanged: rows.follow()
        onCountChanged: rows.follow()
    }
    // Rows gone past the top of the view are above the list's own top. Set anew rather than
    // bound: the list moves its content itself when its model changes.
    function follow() {
        // No current row: the list would keep it made wherever it is, and a new model makes
        // the first row current.
        list.currentIndex = -1
        list.contentY = list.originY + rows.shownFrom
    }
    onShownFromChanged: follow()
    Component.onCompleted: follow()
}
