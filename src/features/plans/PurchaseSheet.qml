import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Plans
import Dravik.Presentation
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// Marks a plan purchased and writes it down as an expense of the amount paid, on the day
// chosen. Opened as `Navigation.PurchaseSheet`; the amount field has the focus when the
// plan has no amount of its own (the sheet has it otherwise); Enter saves.
FocusScope {
    id: form
    objectName: "purchaseSheet"
    property AppSheet sheet
    // The plan, a record map (planToVariant) handed on to the model unchanged.
    property var item
    readonly property alias model: purchase
    // What screen readers call the sheet.
    readonly property string heading: Texts.set.markPurchasedQuestion

    // The bottom inset grows with an on-screen keyboard.
    // Untyped: the linter knows Qt.inputMethod only as a QObject.
    readonly property var inputMethod: Qt.inputMethod
    implicitHeight: content.implicitHeight + 18 + 20 + inputMethod.keyboardRectangle.height

    PurchaseModel {
        id: purchase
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
            purchase.start(form.item)
            // With the plan's own amount in the field, Enter pays it at once.
            if (purchase.hasPlannedAmount)
                form.forceActiveFocus()
            else
                amountField.forceActiveFocus()
        }
    }

    Keys.onReturnPressed: purchase.save()
    Keys.onEnterPressed: purchase.save()

    ColumnLayout {
        id: content
        x: 20
        y: 18
        width: form.width - 40
        spacing: 0

        DisplayText {
            objectName: "sheetTitle"
            Layout.fillWidth: true
            size: 18
            text: Texts.set.markPurchasedQuestion
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "purchaseItemTitle"
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: purchase.title
            textFormat: Text.PlainText
            font: AppType.text(14, 500)
            color: Theme.Palette.textDim
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 10
            TextField {
                id: amountField
                objectName: "purchaseAmountField"
                Layout.fillWidth: true
                implicitHeight: 60
                text: purchase.amount
                placeholderText: "0"
                placeholderTextColor: Theme.Palette.muted
                Accessible.name: Texts.set.amountLabel
                font: AppType.amount(26)
                color: Theme.Palette.text
                leftPadding: 16
                rightPadding: 16 + suffix.width + 6
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                selectByMouse: true
                background: Rectangle {
                    radius: 14
                    color: Theme.Palette.surfaceLow
                    border.width: amountField.activeFocus ? 1.4 : 1
                    border.color: amountField.activeFocus ? Theme.Palette.accent : Theme.Palette.border
                }
                validator: AmountValidator {}
                onTextEdited: purchase.amount = text
                onAccepted: purchase.save()
                Text {
                    id: suffix
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: purchase.currencySymbol
                    font: AppType.amount(22)
                    color: Theme.Palette.muted
                }
            }
            PlanDateButton {
                objectName: "purchaseDateButton"
                Layout.preferredHeight: 60
                leftPadding: 14
                rightPadding: 14
                topPadding: 18
                bottomPadding: 18
                text: purchase.dateLabel
                Accessible.name: SpokenNames.labelled(Texts.set.dateLabel, [purchase.dateLabel])
                onClicked: datePicker.openAt(purchase.date, purchase.pickerFrom, purchase.pickerTo)
            }
        }

        Button {
            id: saveButton
            objectName: "purchaseSaveButton"
            Layout.fillWidth: true
            Layout.topMargin: 16
            implicitHeight: 54
            text: Texts.set.save
            onClicked: purchase.save()
            Accessible.name: text
            Accessible.onPressAction: clicked()
            FocusRing { controlRadius: 16 }
            contentItem: Text {
                text: saveButton.text
                font: AppType.text(15, 700)
                color: Theme.Palette.onAccent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 16
                color: Theme.Palette.accent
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
        onPicked: function (key) { purchase.date = key }
    }
}
