pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Plans
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// Creates or edits a plan. Opened as `Navigation.AddPlanSheet`; the title field has the
// focus, Enter saves (from the fields and the chips alike; a focused push button takes its
// own Enter), and the sheet closes itself after a save or a delete.
FocusScope {
    id: form
    objectName: "addPlanSheet"
    // Set by the sheet that shows this form.
    property AppSheet sheet
    // The plan being edited, a record map (planToVariant) handed on to the model unchanged.
    property var edit
    readonly property alias model: plan
    // What screen readers call the sheet.
    readonly property string heading: Texts.set.addPlan

    // The bottom inset grows with an on-screen keyboard.
    // Untyped: the linter knows Qt.inputMethod only as a QObject.
    readonly property var inputMethod: Qt.inputMethod
    implicitHeight: content.implicitHeight + 18 + 20 + inputMethod.keyboardRectangle.height

    AddPlanModel {
        id: plan
        onSaved: {
            if (form.sheet)
                form.sheet.finish(true)
        }
    }

    // Once the sheet's items exist, on the next turn of the event loop.
    Timer {
        running: true
        interval: 0
        onTriggered: {
            plan.start(form.edit)
            titleField.forceActiveFocus()
        }
    }

    Keys.onReturnPressed: plan.save()
    Keys.onEnterPressed: plan.save()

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
        spacing: 12

        // 1. Title row.
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            DisplayText {
                objectName: "sheetTitle"
                Layout.fillWidth: true
                size: 18
                text: Texts.set.addPlan
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ToolButton {
                id: deletePlanButton
                objectName: "deletePlanButton"
                visible: plan.isEdit
                implicitWidth: 40
                implicitHeight: 40
                contentItem: Item { Icon { anchors.centerIn: parent; name: "delete"; size: 22; color: Theme.Palette.rose } }
                background: Rectangle {
                    radius: 20
                    color: Theme.Palette.tint(Theme.Palette.rose, deletePlanButton.pressed ? 0.2 : (deletePlanButton.hovered ? 0.1 : 0))
                }
                hoverEnabled: true
                AppToolTip { shown: deletePlanButton.hovered; delay: 600; text: Texts.set.deleteAction }
                onClicked: plan.remove()
                Accessible.name: Texts.set.deleteAction
                Accessible.ignored: !visible
                Accessible.onPressAction: clicked()
                FocusRing { controlRadius: 20 }
            }
        }

        // 2. Title.
        FormField {
            id: titleField
            objectName: "planTitleField"
            Layout.fillWidth: true
            focus: true
            text: plan.title
            placeholderText: Texts.set.titleHint
            Accessible.name: Texts.set.titleHint
            maximumLength: TextLimits.title
            inputMethodHints: Qt.ImhNone
            onTextEdited: plan.title = text
            onAccepted: plan.save()
        }

        // 3. Amount and currency.
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            TextField {
                id: amountField
                objectName: "planAmountField"
                Layout.fillWidth: true
                implicitHeight: 56
                text: plan.amount
                placeholderText: "0"
                placeholderTextColor: Theme.Palette.muted
                Accessible.name: Texts.set.amountLabel
                font: AppType.amount(22)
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
                onTextEdited: plan.amount = text
                onAccepted: plan.save()
            }
            CurrencyToggle {
                currency: plan.currency
                onChanged: function (code) { plan.currency = code }
            }
        }

        // 4. Tags.
        Flow {
            objectName: "planTagRow"
            Layout.fillWidth: true
            Accessible.role: Accessible.Grouping
            Accessible.name: Texts.set.tagLabel
            spacing: 8
            Repeater {
                model: plan.tags
                TagChip {
                    required property tagValue modelData
                    tag: modelData
                    selected: plan.tagId === modelData.id
                    onClicked: plan.toggleTag(modelData.id)
                }
            }
        }

        // 5. Priority.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Accessible.role: Accessible.Grouping
            Accessible.name: Texts.set.priorityLabel
            Repeater {
                model: plan.priorities
                PriorityChip {
                    required property priorityOption modelData
                    objectName: "priorityChip" + modelData.priority
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: modelData.label
                    color: Theme.Palette.priorityColor(modelData.priority)
                    selected: plan.priority === modelData.priority
                    onClicked: plan.priority = modelData.priority
                }
            }
        }

        // 6. Planned day.
        PlanDateButton {
            objectName: "planDateButton"
            text: plan.dateLabel
            color: plan.plannedOn.length > 0 ? Theme.Palette.violet : Theme.Palette.textDim
            Accessible.name: plan.plannedOn.length > 0
                ? SpokenNames.labelled(Texts.set.dateLabel, [plan.dateLabel]) : Texts.set.dateLabel
            onClicked: datePicker.openAt(plan.pickerInitial, plan.pickerFrom, plan.pickerTo)
        }

        // 7. Note.
        FormField {
            id: noteField
            objectName: "planNoteField"
            Layout.fillWidth: true
            text: plan.note
            maximumLength: TextLimits.note
            placeholderText: Texts.set.noteHint
            Accessible.name: Texts.set.noteHint
            onTextEdited: plan.note = text
            onAccepted: plan.save()
        }

        // 8. Save.
        Button {
            id: saveButton
            objectName: "planSaveButton"
            Layout.fillWidth: true
            Layout.topMargin: 4
            implicitHeight: 54
            text: Texts.set.save
            onClicked: plan.save()
            Accessible.name: text
            Accessible.onPressAction: clicked()
            FocusRing { controlRadius: 16 }
            contentItem: Text {
                text: saveButton.text
                font: AppType.text(15, 700)
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 16
                color: Theme.Palette.violet
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "white"
                    opacity: saveButton.pressed ? 0.12 : (saveButton.hovered ? 0.06 : 0)
                }
            }
        }
    }

    DatePicker {
        id: datePicker
        onPicked: function (key) { plan.plannedOn = key }
    }

    // A paste longer than a field takes is cut there, and the sheet says so.
    PasteCut { target: titleField; onCut: cutMessage.show(Texts.set.textShortened) }
    PasteCut { target: noteField; onCut: cutMessage.show(Texts.set.textShortened) }
    MessageBar { id: cutMessage }
}
