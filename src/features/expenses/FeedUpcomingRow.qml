import QtQuick
import QtQuick.Layouts
import Dravik.Expenses
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// One thing still to come: day, kind mark, title, amount. A tap (or Enter, as a Tab stop)
// edits what it stands for.
Item {
    id: row
    property feedUpcoming item
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: item.spokenName
    Accessible.ignored: !visible
    Accessible.onPressAction: open()
    activeFocusOnTab: true
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    Keys.onSpacePressed: open()
    FocusRing { controlRadius: 10; outset: 0 }

    // Edits what the row stands for.
    function open() {
        if (row.item.kind === "plan")
            Navigation.openSheet(Navigation.AddPlanSheet, row, { "edit": row.item.plan })
        else if (row.item.expense)
            Navigation.openSheet(Navigation.QuickAddSheet, row, { "edit": row.item.expense })
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.Palette.text
        opacity: tap.pressed ? 0.07 : (hover.hovered ? 0.03 : 0)
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        spacing: 8
        Text {
            Layout.preferredWidth: 52
            text: row.item.dateText
            font: AppType.text(12, 600)
            color: Theme.Palette.muted
        }
        Icon {
            size: 14
            name: row.item.kind === "plan" ? "favorite" : (row.item.kind === "recurring" ? "repeat" : "schedule")
            color: row.item.kind === "plan" ? Theme.Palette.violet
                 : (row.item.kind === "recurring" ? Theme.Palette.amber : Theme.Palette.muted)
        }
        ScaledText {
            Layout.fillWidth: true
            text: row.item.title
            size: 13.5
            weight: 600
            color: Theme.Palette.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AmountText {
            size: 13.5
            text: row.item.amountText
            color: row.item.hasAmount ? Theme.Palette.forCurrency(row.item.currency) : Theme.Palette.muted
        }
    }
    HoverHandler { id: hover }
    TapHandler {
        id: tap
        onTapped: row.open()
    }
}
