import QtQuick
import Dravik.Expenses
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// The feed's title with its "Expense" button.
ScreenHeader {
    id: header
    signal addRequested()
    title: Texts.set.feed
    HeaderButton {
        objectName: "addExpenseButton"
        text: Texts.set.expenseButton
        color: Theme.Palette.accent
        iconName: "add"
        tooltip: Texts.set.expenseShortcut
        onClicked: header.addRequested()
    }
}
