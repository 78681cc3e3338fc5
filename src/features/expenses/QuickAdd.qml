pragma Singleton
import QtQuick
import Dravik

// `QuickAdd.showQuickAddSheet(context, { edit, initialDate, initialRecurrence })`: the one
// way to create or edit an expense or a regular payment. Every option may be left out.
QtObject {
    readonly property Component sheetComponent: Component { QuickAddSheet {} }

    function showQuickAddSheet(context, options) {
        const o = options || {}
        const props = {}
        if (o.edit)
            props.edit = o.edit
        if (o.initialDate)
            props.initialDate = o.initialDate
        if (o.initialRecurrence)
            props.initialRecurrence = o.initialRecurrence
        return Sheets.showAppSheet(context, sheetComponent, props)
    }
}
