pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Expenses
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// Creates or edits an expense or a regular payment. Opened through
// `Navigation.QuickAddSheet`; the amount field has the focus, Enter in any field saves,
// and the sheet closes itself after a save or a delete.
FocusScope {
    id: form
    objectName: "quickAddSheet"
    // Set by the sheet that shows this form.
    property AppSheet sheet
    // The expense map to edit (expenseToVariant), handed on unchanged to the model; none for new.
    property var edit
    property string initialDate
    property string initialRecurrence
    readonly property alias model: quick
    // What screen readers call the sheet.
    readonly property string heading: quick.sheetTitle

    implicitHeight: content.implicitHeight + 18 + 20

    QuickAddModel {
        id: quick
        onSaved: {
            // An entry saved to another month would leave the screen without a word.
            const notice = quick.savedNotice()
            if (notice.length > 0 && form.sheet)
                QuickAdd.tellWhereItWent(form.sheet.parent, quick.date, notice)
            if (form.sheet)
                form.sheet.finish(true)
        }
    }

    // Once the sheet's items exist, on the next turn of the event loop.
    Timer {
        running: true
        interval: 0
        onTriggered: {
            quick.start(form.edit, form.initialDate, form.initialRecurrence)
            amountField.forceActiveFocus()
        }
    }

    component FormField: TextField {
        id: field
        font: AppType.text(15, 500)
        color: Theme.Palette.text
        placeholderTextColor: Theme.Palette.muted
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
        selectByMouse: true
        background: Rectangle {
            radius: 14
            color: Theme.Palette.surfaceLow
            border.width: field.activeFocus ? 1.4 : 1
            border.color: field.activeFocus ? Theme.Palette.accent : Theme.Palette.border
        }
    }

    ColumnLayout {
        id: content
        x: 20
        y: 18
        width: form.width - 40
        // Each part keeps its own distance above it, so a folded note or rule adds none
        // (Qt 6.4's layouts ignore negative margins).
        spacing: 0

        // 1. Title row.
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                visible: quick.isRule
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                radius: 9
                color: Theme.Palette.tint(Theme.Palette.amber, 0.14)
                Icon { anchors.centerIn: parent; name: "repeat"; size: 17; color: Theme.Palette.amber }
            }
            DisplayText {
                objectName: "sheetTitle"
                Layout.fillWidth: true
                size: 18
                text: quick.sheetTitle
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ToolButton {
                id: deleteButton
                objectName: "deleteButton"
                visible: quick.isEdit
                implicitWidth: 40
                implicitHeight: 40
                contentItem: Item { Icon { anchors.centerIn: parent; name: "delete"; size: 22; color: Theme.Palette.rose } }
                background: Rectangle {
                    radius: 20
                    color: Theme.Palette.tint(Theme.Palette.rose, deleteButton.pressed ? 0.2 : (deleteButton.hovered ? 0.1 : 0))
                }
                hoverEnabled: true
                AppToolTip { shown: deleteButton.hovered; delay: 600; text: Texts.set.deleteAction }
                onClicked: quick.remove()
                Accessible.name: Texts.set.deleteAction
                Accessible.ignored: !visible
                Accessible.onPressAction: clicked()
                FocusRing { controlRadius: 20 }
            }
        }

        // 2. Amount and currency.
        RowLayout {
            Layout.topMargin: 12
            Layout.fillWidth: true
            spacing: 10
            TextField {
                id: amountField
                objectName: "amountField"
                Layout.fillWidth: true
                implicitHeight: 56
                focus: true
                text: quick.amount
                placeholderText: "0"
                placeholderTextColor: Theme.Palette.muted
                Accessible.name: Texts.set.amountLabel
                font: AppType.amount(32)
                color: Theme.Palette.text
                leftPadding: 16
                rightPadding: 16
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                selectByMouse: true
                background: Rectangle {
                    radius: 14
                    color: Theme.Palette.surfaceLow
                    border.width: amountField.activeFocus ? 1.4 : 1
                    border.color: amountField.activeFocus ? Theme.Palette.accent : Theme.Palette.border
                }
                // Digits, whitespace, "." and "," only; anything else typed or pasted is dropped.
                validator: AmountValidator {}
                onTextEdited: quick.amount = text
                onAccepted: quick.save()
            }
            CurrencyToggle {
                currency: quick.currency
                onChanged: function (code) { quick.currency = code }
            }
        }

        // 3. Title with the note toggle.
        FormField {
            id: titleField
            Layout.topMargin: 12
            objectName: "titleField"
            Layout.fillWidth: true
            text: quick.title
            placeholderText: Texts.set.titleHint
            Accessible.name: Texts.set.titleHint
            maximumLength: TextLimits.title
            rightPadding: 48
            onTextEdited: quick.title = text
            onAccepted: quick.save()
            ToolButton {
                id: noteToggle
                objectName: "noteToggle"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 36
                implicitHeight: 36
                hoverEnabled: true
                background: Item {}
                contentItem: Item {
                    Icon {
                        anchors.centerIn: parent
                        name: quick.showNote ? "sticky_note_2-fill" : "sticky_note_2"
                        size: 20
                        color: quick.showNote ? Theme.Palette.accent : Theme.Palette.muted
                    }
                }
                AppToolTip { shown: noteToggle.hovered; delay: 600; text: Texts.set.noteHint }
                onClicked: quick.showNote = !quick.showNote
                // Checkable so that screen readers read whether the note is shown.
                checkable: true
                checked: quick.showNote
                Accessible.name: Texts.set.noteHint
                Accessible.onPressAction: clicked()
                FocusRing { controlRadius: 18; outset: 0 }
            }
        }

        // 4. The note, sliding the sheet's height open and shut.
        Item {
            id: noteBox
            Layout.fillWidth: true
            // 10 below the title field, inside the folding height.
            Layout.preferredHeight: quick.showNote ? noteField.y + noteField.implicitHeight : 0
            clip: true
            Behavior on Layout.preferredHeight { NumberAnimation { duration: Ui.medium; easing.type: Easing.OutCubic } }
            FormField {
                id: noteField
                objectName: "noteField"
                y: 10
                width: parent.width
                text: quick.note
                placeholderText: Texts.set.noteHint
                maximumLength: TextLimits.note
                enabled: quick.showNote
                Accessible.name: Texts.set.noteHint
                // Folded to no height while hidden, yet still visible to Qt.
                Accessible.ignored: !quick.showNote
                onTextEdited: quick.note = text
                onAccepted: quick.save()
            }
        }

        // 5. Suggestions for a new one-off entry.
        Flow {
            id: suggestionRow
            objectName: "suggestions"
            Layout.fillWidth: true
            Accessible.role: Accessible.Grouping
            Accessible.name: Texts.set.suggestionsLabel
            Accessible.ignored: !visible
            Layout.topMargin: 12
            visible: quick.suggestions.length > 0
            spacing: 8
            opacity: 0
            Repeater {
                model: quick.suggestions
                QuickAddSuggestionChip {
                    required property quickAddSuggestion modelData
                    required property int index
                    suggestion: modelData
                    onClicked: quick.applySuggestion(index)
                }
            }
            SequentialAnimation {
                running: suggestionRow.visible
                PauseAnimation { duration: Ui.motion ? 40 : 0 }
                NumberAnimation { target: suggestionRow; property: "opacity"; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
            }
        }

        // 6. Tags.
        Flow {
            id: tagRow
            objectName: "tagRow"
            Layout.fillWidth: true
            Accessible.role: Accessible.Grouping
            Accessible.name: Texts.set.tagLabel
            Layout.topMargin: 12
            spacing: 8
            opacity: 0
            property real slide: 0.06
            transform: Translate { y: tagRow.slide * tagRow.height }
            Repeater {
                model: quick.tags
                TagChip {
                    required property tagValue modelData
                    tag: modelData
                    selected: quick.tagId === modelData.id
                    onClicked: quick.toggleTag(modelData.id)
                }
            }
            SequentialAnimation {
                running: true
                PauseAnimation { duration: Ui.motion ? 60 : 0 }
                ParallelAnimation {
                    NumberAnimation { target: tagRow; property: "opacity"; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
                    NumberAnimation { target: tagRow; property: "slide"; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
                }
            }
        }

        // 7. Date and repetition.
        RowLayout {
            Layout.topMargin: 12
            Layout.fillWidth: true
            spacing: 10
            QuickAddPill {
                objectName: "datePill"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "calendar_month"
                label: quick.dateLabel
                // A rule's label already says "First payment".
                Accessible.name: quick.isRule ? label : SpokenNames.labelled(Texts.set.dateLabel, [label])
                onClicked: datePicker.openAt(quick.date, "2020-01-01", "2040-01-01")
            }
            QuickAddPill {
                id: repeatPill
                objectName: "repeatPill"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconName: "repeat"
                label: quick.recurrenceLabel
                Accessible.name: SpokenNames.labelled(Texts.set.repeatLabel, [label])
                active: quick.isRule
                tooltip: Texts.set.makeRecurringTooltip
                onClicked: {
                    const w = form.sheet ? form.sheet.width : NaN
                    const h = form.sheet ? form.sheet.height : NaN
                    if (isFinite(w) && isFinite(h) && w > 0 && h > 0) {
                        const corner = form.sheet.contentItem.mapToItem(form, w, h)
                        menu.popup(form, corner.x - menu.width, corner.y - menu.height)
                    } else {
                        menu.popup(form, 100, 100)
                    }
                }
            }
        }

        // 8. The rule's end and what a rule does.
        Item {
            Layout.fillWidth: true
            objectName: "ruleSection"
            // 12 below the pills, inside the folding height.
            Layout.preferredHeight: quick.isRule ? ruleColumn.y + ruleColumn.implicitHeight : 0
            clip: true
            Behavior on Layout.preferredHeight { NumberAnimation { duration: Ui.medium; easing.type: Easing.OutCubic } }
            ColumnLayout {
                id: ruleColumn
                y: 12
                width: parent.width
                spacing: 8
                QuickAddPill {
                    objectName: "endPill"
                    Layout.fillWidth: true
                    iconName: quick.until.length > 0 ? "event_busy" : "all_inclusive"
                    label: quick.endLabel
                    active: quick.until.length > 0
                    clearable: quick.until.length > 0
                    clearLabel: Texts.set.clearLastPayment
                    // Folded to no height unless a rule, yet still visible to Qt.
                    Accessible.ignored: !quick.isRule
                    tooltip: Texts.set.ruleEndTooltip
                    onCleared: quick.clearUntil()
                    onClicked: {
                        form.pickingEnd = true
                        datePicker.openAt(quick.until.length > 0 ? quick.until : quick.date,
                                          quick.date, "2045-01-01")
                    }
                }
                ScaledText {
                    Layout.fillWidth: true
                    text: Texts.set.ruleExplanation
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !quick.isRule
                    size: 11.5
                    color: Theme.Palette.muted
                    wrapMode: Text.WordWrap
                    lineHeight: 1.35
                }
            }
        }

        // 9. Save.
        Button {
            id: saveButton
            objectName: "saveButton"
            Layout.fillWidth: true
            Layout.topMargin: 16
            implicitHeight: 54
            text: Texts.set.save
            onClicked: quick.save()
            Accessible.name: text
            Accessible.onPressAction: clicked()
            FocusRing { controlRadius: 16 }
            contentItem: Text {
                text: saveButton.text
                font: AppType.text(15, 700)
                color: quick.isRule ? Theme.Palette.onAmber : Theme.Palette.onAccent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 16
                color: quick.isRule ? Theme.Palette.amber : Theme.Palette.accent
                Behavior on color { ColorAnimation { duration: Ui.fast } }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "white"
                    opacity: saveButton.pressed ? 0.12 : (saveButton.hovered ? 0.06 : 0)
                }
            }
        }
    }

    // A paste longer than a field takes is cut there, and the sheet says so.
    PasteCut { target: titleField; onCut: cutMessage.show(Texts.set.textShortened) }
    PasteCut { target: noteField; onCut: cutMessage.show(Texts.set.textShortened) }
    MessageBar { id: cutMessage }

    // Which date the picker is choosing: the first day or the rule's end.
    property bool pickingEnd: false
    DatePicker {
        id: datePicker
        onPicked: function (key) {
            if (form.pickingEnd)
                quick.until = key
            else
                quick.date = key
        }
        onClosed: form.pickingEnd = false
    }

    Menu {
        id: menu
        objectName: "recurrenceMenu"
        // What screen readers call it.
        readonly property string heading: Texts.set.repeatLabel
        Component.onCompleted: Sheets.nameForScreenReaders(menu)
        width: 240
        padding: 6
        background: Rectangle {
            radius: 14
            color: Theme.Palette.surfaceLow
            border.width: 1
            border.color: Theme.Palette.border
        }
        Repeater {
            model: quick.recurrenceOptions
            MenuItem {
                id: option
                required property recurrenceOption modelData
                readonly property bool current: modelData.value === quick.recurrence
                implicitHeight: 48
                onTriggered: quick.recurrence = modelData.value
                Accessible.name: modelData.label
                Accessible.selected: current
                Accessible.onPressAction: clicked()
                background: Rectangle {
                    radius: 10
                    color: option.highlighted ? Theme.Palette.surfaceHigh : "transparent"
                }
                FocusRing { controlRadius: 10; outset: 0 }
                contentItem: Row {
                    spacing: 12
                    leftPadding: 6
                    Icon {
                        name: option.modelData.value === "none" ? "looks_one" : "repeat"
                        size: 16
                        color: option.current ? Theme.Palette.amber : Theme.Palette.textDim
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: option.modelData.label
                        font: AppType.text(14, option.current ? 700 : 500)
                        color: option.current ? Theme.Palette.amber : Theme.Palette.text
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
