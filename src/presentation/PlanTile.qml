import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets

// One plan in the calendar's day card: its tag's icon (a star-burst without one), title,
// priority dot and amount. A click (or Enter) opens the add-plan sheet for it; Delete deletes it.
AbstractButton {
    id: tile
    objectName: "planTile"
    // The item, a record map (planToVariant) handed on to its model and the sheet unchanged.
    property var plan

    PlanTileModel { id: info; plan: tile.plan }

    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    Accessible.role: Accessible.Button
    Accessible.name: info.hasAmount ? info.title + ", " + info.amountText : info.title
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()
    onClicked: Navigation.openSheet(Navigation.AddPlanSheet, tile, { "edit": tile.plan })
    Keys.onDeletePressed: PlanActions.deletePlan(tile.plan.id)
    FocusRing { controlRadius: 14; outset: 0 }

    background: Rectangle {
        radius: 14
        color: Theme.Palette.text
        opacity: tile.pressed ? 0.07 : (tile.hovered ? 0.03 : 0)
    }
    contentItem: RowLayout {
        spacing: 0
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 11
            color: Theme.Palette.tint(Theme.Palette.violet, 0.14)
            Icon {
                anchors.centerIn: parent
                name: info.hasTag ? TagIcons.iconOrTag(info.tagIcon) : "star_shine"
                size: 18
                color: Theme.Palette.violet
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            text: info.title
            textFormat: Text.PlainText
            font: AppType.text(14, 600)
            color: Theme.Palette.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            Layout.preferredWidth: 7
            Layout.preferredHeight: 7
            Layout.rightMargin: 10
            radius: 3.5
            color: info.priority >= 1 && info.priority <= 3 ? Theme.Palette.priorityColor(info.priority) : Theme.Palette.violet
        }
        AmountText {
            size: 15
            text: info.amountText
            color: info.hasAmount ? Theme.Palette.forCurrency(info.currency) : Theme.Palette.muted
        }
    }
}
