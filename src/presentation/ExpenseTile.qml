import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// One expense row: tag box, title with the recurring badge, note, amount. A tap (or Enter)
// edits it; a swipe from right to left (or Delete) deletes it (not for projected rows, which
// are drawn faded). A button, so that it is a Tab stop that Space and Enter press, and
// reads as one whenever a screen reader starts; a click does not take the focus.
T.AbstractButton {
    id: tile
    objectName: "expenseTile"
    // The record map (expenseToVariant), handed on unchanged to the edit sheet and spoken name.
    property var expense: ({})
    property bool projected: false
    property string language: Texts.language

    // Empty (id "") for a row without a tag.
    readonly property tagValue tag: ExpenseActions.tagsById[expense.tagId] ?? ExpenseActions.noTag
    readonly property color tagColor: tag.id !== "" ? Theme.Palette.hexToColor(tag.color) : Theme.Palette.muted
    property bool dismissed: false
    // The drag distance past which a release deletes the row.
    readonly property real dismissThreshold: width * 0.4
    // 1 while shown, 0 once a swiped-away row has closed its gap (before the store's
    // answer removes it, so the card shrinks smoothly instead of jumping).
    property real openness: 1

    implicitHeight: 60 * openness
    focusPolicy: Qt.TabFocus
    hoverEnabled: false
    onClicked: open()
    visible: openness > 0
    opacity: projected ? 0.65 : 1
    clip: true
    // Read as one button: title, amount, tag, recurring mark, note.
    Accessible.role: Accessible.Button
    Accessible.name: SpokenNames.expenseRow(expense, tag.name, language)
    Accessible.ignored: !visible
    Accessible.onPressAction: open()

    function open() {
        Navigation.openSheet(Navigation.QuickAddSheet, tile, { "edit": tile.expense })
    }
    Keys.onPressed: function (event) {
        if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
            return
        if (event.key === Qt.Key_Delete && !projected && !dismissed) {
            event.accepted = true
            // The keyboard stays in the list: on the next row, as after any deletion.
            const next = nextItemInFocusChain(true)
            dismiss()
            if (next && next !== tile)
                next.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    FocusRing { controlRadius: 14; outset: 0 }

    // Slides out, then closes its gap.
    SequentialAnimation {
        id: collapse
        PauseAnimation { duration: Ui.fast }
        NumberAnimation { target: tile; property: "openness"; to: 0; duration: Ui.fast; easing.type: Easing.OutCubic }
    }
    NumberAnimation { id: reopen; target: tile; property: "openness"; to: 1; duration: Ui.fast; easing.type: Easing.OutCubic }

    // Behind the row while it is dragged.
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.Palette.tint(Theme.Palette.rose, 0.15)
        visible: face.x < 0
        Icon {
            name: "delete"
            size: 22
            color: Theme.Palette.rose
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Item {
        id: face
        objectName: "tileFace"
        width: parent.width
        height: parent.height
        Behavior on x {
            enabled: !drag.active
            NumberAnimation { duration: Ui.fast; easing.type: Easing.OutCubic }
        }

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Theme.Palette.text
            opacity: tile.pressed ? 0.07 : (hover.hovered ? 0.025 : 0)
            Behavior on opacity { NumberAnimation { duration: Ui.fast } }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 12

            Rectangle {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                radius: 11
                color: Theme.Palette.tint(tile.tagColor, 0.14)
                Icon {
                    anchors.centerIn: parent
                    name: TagIcons.iconOrTag(tile.tag.icon)
                    size: 18
                    color: tile.tagColor
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    ScaledText {
                        Layout.fillWidth: implicitWidth > width
                        Layout.maximumWidth: implicitWidth
                        Layout.fillHeight: false
                        text: tile.expense.title || ""
                        size: 14.5
                        weight: 600
                        color: Theme.Palette.text
                        elide: Text.ElideRight
                    }
                    RecurringBadge {
                        visible: (tile.expense.recurrence || "none") !== "none"
                        label: Texts.set.recurringBadge
                        tooltip: Texts.set.recurringHint
                    }
                    Item { Layout.fillWidth: true }
                }
                ScaledText {
                    Layout.fillWidth: true
                    visible: (tile.expense.note || "").length > 0
                    text: tile.expense.note || ""
                    size: 12.5
                    color: Theme.Palette.muted
                    elide: Text.ElideRight
                }
            }

            AmountText {
                size: 15
                text: tile.expense.amountText
                      || ExpenseActions.formatMoney(tile.expense.amountMinor || 0, tile.expense.currency || "RUB")
                color: tile.projected ? Theme.Palette.textDim : Theme.Palette.forCurrency(tile.expense.currency || "RUB")
            }
        }
    }

    HoverHandler { id: hover }
    DragHandler {
        id: drag
        enabled: !tile.projected && !tile.dismissed
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        // Right to left only.
        onTranslationChanged: face.x = Math.min(0, translation.x)
        onActiveChanged: {
            if (active)
                return
            if (-face.x >= tile.dismissThreshold)
                tile.dismiss()
            else
                face.x = 0
        }
    }

    function dismiss() {
        dismissed = true
        face.x = -width
        collapse.start()
        ExpenseActions.deleteExpense(expense.id)
    }
    // The store refused the delete: the row is still there, so it comes back.
    function restore() {
        dismissed = false
        collapse.stop()
        reopen.start()
        face.x = 0
    }
    Connections {
        target: ExpenseActions
        enabled: tile.dismissed
        function onDeleteFailed(id) {
            if (id === tile.expense.id)
                tile.restore()
        }
    }
}
