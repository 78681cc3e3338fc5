import QtQuick
import Dravik
import Dravik.Widgets
import Dravik.L10n

// What the last delete or purchase did, with "Undo" for a few seconds; Ctrl+Z and
// Ctrl+Shift+Z (Command on macOS) take changes back and make them again. A text field with
// the focus keeps these keys for its own text.
MessageBar {
    id: bar
    objectName: "undoBar"
    duration: 6000

    function noticeText(notice) {
        switch (notice) {
        case UndoActions.ExpenseDeleted: return Texts.set.expenseDeleted
        case UndoActions.PaymentDeleted: return Texts.set.paymentDeleted
        case UndoActions.PlanDeleted: return Texts.set.planDeleted
        case UndoActions.PurchaseRecorded: return Texts.set.purchaseRecorded
        }
        return ""
    }

    onActionTriggered: {
        hide()
        UndoActions.undo()
    }

    Connections {
        target: UndoActions
        function onNoticed(notice) {
            bar.actionText = Texts.set.undo
            bar.show(bar.noticeText(notice))
        }
        function onRefused() {
            bar.actionText = ""
            bar.show(Texts.set.notUndone)
        }
    }

    Shortcut {
        sequences: UndoActions.undoKeys
        context: Qt.WindowShortcut
        onActivated: {
            bar.hide()
            UndoActions.undo()
        }
    }
    Shortcut {
        sequences: UndoActions.redoKeys
        context: Qt.WindowShortcut
        onActivated: {
            bar.hide()
            UndoActions.redo()
        }
    }
}
