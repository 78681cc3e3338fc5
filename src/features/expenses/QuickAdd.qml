pragma Singleton
import QtQuick
import Dravik.Expenses

// Where the quick-add sheet tells what it saved. The sheet itself opens as
// `Navigation.openSheet(Navigation.QuickAddSheet, context, { edit, initialDate,
// initialRecurrence })`: the one way to create or edit an expense or a regular payment; every
// option may be left out.
QtObject {
    id: root
    // Made on first use: a singleton that names a type of its own module would be loaded
    // before that type, a cycle. Parented to the singleton: a parentless component belongs
    // to the garbage collector, which deletes it, and the property turns null.
    readonly property Component noticeComponent: Qt.createComponent("SavedNotice.qml", Component.PreferSynchronous, root)
    // `notice` ("Saved to 12 December", with "Show" for the month of `day`) over `host`, the
    // window's content. Made here rather than in the sheet, which goes as it closes and
    // would take the notice's bindings with it.
    function tellWhereItWent(host, day, notice) {
        if (host)
            noticeComponent.createObject(host, { "day": day, "noticeText": notice })
    }
}
