pragma Singleton
import QtQuick
import Dravik.Plans
import Dravik.Widgets

// `Plans.showAddPlanSheet(context, edit)` opens the add-plan sheet, for a new plan when
// `edit` is left out; `Plans.showPurchaseSheet(context, item)` the purchase sheet of an item
// (maps as the plans screen and the home feed hand them out).
QtObject {
    id: root
    // Made on first use: a singleton that names a type of its own module would be loaded
    // before that type, a cycle. Parented to the singleton: a parentless component belongs
    // to the garbage collector, which deletes it, and the property turns null.
    readonly property Component addPlanComponent: Qt.createComponent(
        "AddPlanSheet.qml", Component.PreferSynchronous, root)
    readonly property Component purchaseComponent: Qt.createComponent(
        "PurchaseSheet.qml", Component.PreferSynchronous, root)

    function showAddPlanSheet(context, edit) {
        return Sheets.showAppSheet(context, addPlanComponent, edit ? { "edit": edit } : {})
    }
    function showPurchaseSheet(context, item) {
        return Sheets.showAppSheet(context, purchaseComponent, { "item": item })
    }
}
