pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Dravik.Presentation
import Dravik.Search
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// The search page, pushed above the shell: a field, the filters, and what is found by day,
// newest first, with the count and totals. Closed by its back control or Escape.
FocusScope {
    id: page
    objectName: "searchPage"
    // Told when the page is closed outside a page stack (the stack pops it otherwise).
    signal back()

    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
        else
            back()
    }
    Keys.onEscapePressed: close()
    // The field takes the keyboard whenever the page comes to the top.
    onActiveFocusChanged: if (activeFocus && !field.activeFocus) field.forceActiveFocus()

    SearchModel {
        id: finder
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.Palette.bg
    }

    Column {
        id: top
        width: parent.width
        spacing: 10
        topPadding: 12
        Row {
            x: 12
            width: parent.width - 24
            spacing: 8
            AbstractButton {
                id: backButton
                objectName: "searchBack"
                implicitWidth: 40
                implicitHeight: 40
                hoverEnabled: true
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.set.back
                onClicked: page.close()
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: clicked()
                background: Rectangle {
                    radius: 12
                    color: backButton.pressed ? Theme.Palette.surfaceHigh
                         : backButton.hovered ? Theme.Palette.surface : "transparent"
                }
                contentItem: Item {
                    Icon { anchors.centerIn: parent; name: "arrow_back"; size: 22; color: Theme.Palette.text }
                }
                FocusRing { controlRadius: 12 }
            }
            TextField {
                id: field
                objectName: "searchField"
                width: parent.width - backButton.width - 8
                placeholderText: Texts.set.searchField
                placeholderTextColor: Theme.Palette.muted
                color: Theme.Palette.text
                font: AppType.text(16, 500)
                selectByMouse: true
                leftPadding: 40
                rightPadding: 14
                topPadding: 11
                bottomPadding: 11
                maximumLength: 200
                Accessible.name: Texts.set.search
                onTextChanged: finder.text = text
                Keys.onEscapePressed: page.close()
                background: Rectangle {
                    radius: 14
                    color: Theme.Palette.surfaceLow
                    border.width: field.activeFocus ? 1.4 : 1
                    border.color: field.activeFocus ? Theme.Palette.accent : Theme.Palette.border
                }
                Icon {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 20
                    color: Theme.Palette.muted
                }
            }
        }
        Flow {
            x: 12
            width: parent.width - 24
            spacing: 8
            Repeater {
                model: [
                    { "code": "", "label": Texts.set.searchAnyCurrency },
                    { "code": "RUB", "label": "\u20BD" },
                    { "code": "USD", "label": "$" }
                ]
                delegate: SearchChip {
                    required property var modelData
                    text: modelData.label
                    Accessible.name: modelData.code === "" ? modelData.label : modelData.code
                    chosen: finder.currency === modelData.code
                    onClicked: finder.currency = modelData.code
                }
            }
            Item { width: 8; height: 1 }
            Repeater {
                model: [Texts.set.searchAllTime, Texts.set.searchThisMonth,
                        Texts.set.searchLastThreeMonths, Texts.set.searchThisYear]
                delegate: SearchChip {
                    required property string modelData
                    required property int index
                    objectName: "periodChip" + index
                    text: modelData
                    chosen: finder.period === index
                    onClicked: finder.period = index
                }
            }
        }
        Flow {
            x: 12
            width: parent.width - 24
            spacing: 8
            Repeater {
                model: finder.tagsInOrder(ExpenseActions.tagsById)
                delegate: SearchChip {
                    required property var modelData
                    objectName: "searchTagChip"
                    text: modelData.name
                    tint: Theme.Palette.hexToColor(modelData.color)
                    chosen: finder.tagIds.indexOf(modelData.id) >= 0
                    onClicked: {
                        const ids = finder.tagIds.slice()
                        const at = ids.indexOf(modelData.id)
                        if (at >= 0)
                            ids.splice(at, 1)
                        else
                            ids.push(modelData.id)
                        finder.tagIds = ids
                    }
                }
            }
            AmountBound { placeholder: Texts.set.searchAmountFrom; onEdited: function (t) { finder.minAmount = t } }
            AmountBound { placeholder: Texts.set.searchAmountTo; onEdited: function (t) { finder.maxAmount = t } }
        }
        Text {
            objectName: "searchSummary"
            x: 16
            visible: finder.state !== "empty" && finder.foundCount > 0
            text: finder.summary
            font: AppType.text(14, 700)
            color: Theme.Palette.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // A plan found: opens the plan's sheet, as the plans screen does (a bought plan stays shut).
    component PlanRow: AbstractButton {
        id: planRow
        required property var modelData
        objectName: "searchPlan"
        width: page.width
        height: 44
        hoverEnabled: true
        enabled: !modelData.purchased
        Accessible.role: modelData.purchased ? Accessible.StaticText : Accessible.Button
        Accessible.name: modelData.title + ", " + modelData.amountText
        Accessible.onPressAction: open()
        Keys.onReturnPressed: open()
        Keys.onEnterPressed: open()
        onClicked: open()
        function open() {
            if (!planRow.modelData.purchased)
                Navigation.openSheet(Navigation.AddPlanSheet, planRow, { "edit": planRow.modelData.item })
        }
        background: Rectangle {
            x: 16
            width: parent.width - 32
            radius: 12
            color: planRow.pressed ? Theme.Palette.surfaceHigh
                 : planRow.hovered ? Theme.Palette.surface : "transparent"
        }
        contentItem: Item {
            Text {
                x: 28
                width: parent.width - 56 - amount.width
                anchors.verticalCenter: parent.verticalCenter
                text: planRow.modelData.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppType.text(15, 600)
                color: Theme.Palette.text
            }
            Text {
                id: amount
                anchors.right: parent.right
                anchors.rightMargin: 28
                anchors.verticalCenter: parent.verticalCenter
                text: planRow.modelData.amountText
                font: AppType.amount(15)
                color: Theme.Palette.violet
            }
        }
        FocusRing { controlRadius: 12 }
    }

    component AmountBound: TextField {
        id: bound
        property string placeholder
        signal edited(string text)
        width: 130
        placeholderText: placeholder
        placeholderTextColor: Theme.Palette.muted
        color: Theme.Palette.text
        font: AppType.text(14, 500)
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9 .,]{0,15}/ }
        Accessible.name: placeholder
        onTextChanged: edited(text)
        topPadding: 8
        bottomPadding: 8
        background: Rectangle {
            radius: 14
            color: Theme.Palette.surfaceLow
            border.width: bound.activeFocus ? 1.4 : 1
            border.color: bound.activeFocus ? Theme.Palette.accent : Theme.Palette.border
        }
    }

    EmptyState {
        objectName: "searchEmpty"
        anchors.top: top.bottom
        width: parent.width
        visible: finder.state === "empty"
        iconName: "search"
        title: Texts.set.searchStartTitle
        message: Texts.set.searchStartNote
    }
    EmptyState {
        objectName: "searchNothing"
        anchors.top: top.bottom
        width: parent.width
        visible: finder.state === "done" && finder.foundCount === 0
                 && finder.rules.length === 0 && finder.plans.length === 0
        iconName: "search_off"
        title: Texts.set.searchNothingTitle
        message: Texts.set.searchNothingNote
    }

    ListView {
        id: list
        objectName: "searchResults"
        anchors.top: top.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        visible: finder.state !== "empty"
        model: finder.rows
        // A row a delegate, so that only what is in view (and a margin) is built: a day or
        // the regular payments can hold hundreds of finds.
        delegate: Column {
            id: entry
            required property var modelData
            readonly property string kind: modelData.kind
            width: list.width
            Item { width: 1; height: entry.modelData.gap; visible: height > 0 && (entry.kind !== "note" || note.visible) }
            SearchGroupTitle { visible: entry.modelData.label !== undefined; text: entry.modelData.label ?? "" }
            // At most one each (Loader cannot build this file's bound components).
            Repeater {
                model: entry.kind === "plan" ? [entry.modelData.plan] : []
                delegate: PlanRow {}
            }
            Repeater {
                model: entry.kind === "rule" || entry.kind === "expense" ? [entry.modelData.expense] : []
                delegate: ExpenseTile {
                    required property var modelData
                    x: 16
                    width: list.width - 32
                    expense: modelData
                }
            }
            Text {
                id: note
                objectName: "searchProgress"
                x: 16
                visible: entry.kind === "note" && (finder.truncated || finder.state === "searching")
                bottomPadding: 8
                text: finder.state === "searching" ? Texts.set.searchSearching
                                                   : Texts.set.searchNewest(String(finder.shownLimit))
                font: AppType.text(13, 500)
                color: Theme.Palette.muted
            }
        }
    }

    Component.onCompleted: {
        finder.prepare()
        field.forceActiveFocus()
    }
    Component.onDestruction: finder.leave()
}
