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

    implicitHeight: list.count > 0 ? list.contentHeight : 0

    // The slot's top in the column's content: the sum of the y of the items up to it, each of
    // which the binding follows. Transforms are left out on purpose: a card sliding in would
    // otherwise fix the part in view where the card was when the slide began.
    readonly property real slotTop: {
        if (!viewport)
            return 0
        let top = 0
        for (let item = rows; item && item !== viewport.contentItem; item = item.parent)
            top += item.y
        return top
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
