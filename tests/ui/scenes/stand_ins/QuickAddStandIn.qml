import QtQuick
import Dravik
import Dravik.Widgets
import Dravik.L10n

// Stands in for the quick-add sheet in tests of the window alone.
Item {
    objectName: "quickAddStandIn"
    property AppSheet sheet
    implicitHeight: 160
    DisplayText {
        x: 24
        y: 24
        size: 18
        text: Texts.set.addExpense
    }
}
