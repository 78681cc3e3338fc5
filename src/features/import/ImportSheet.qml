pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Dravik.Import
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// Brings a bank's or another app's file in: the file is read and its shape guessed, every
// guess can be changed, the first rows show as they will be stored with the counts, and
// "Import" writes them in one go (Cancel leaves nothing), with Undo afterwards. Opened with a
// file (`path`, from Settings or a file given to the app) or without, to choose one.
FocusScope {
    id: form
    objectName: "importSheet"
    property AppSheet sheet
    property string path
    readonly property alias model: importer

    implicitHeight: content.implicitHeight + 18 + 20
    Accessible.role: Accessible.Dialog
    Accessible.name: Texts.set.importTitle

    ImportModel {
        id: importer
    }

    FileDialog {
        id: picker
        title: Texts.set.importChooseFile
        fileMode: FileDialog.OpenFile
        nameFilters: ["CSV, QIF, OFX (*.csv *.txt *.qif *.ofx *.qfx)", "* (*)"]
        onAccepted: importer.load(selectedFile)
    }

    Timer {
        running: true
        interval: 0
        onTriggered: {
            if (form.path.length > 0)
                importer.loadPath(form.path)
            form.forceActiveFocus()
        }
    }

    // Enter on the sheet itself imports, as its main button does; a control that has the focus
    // keeps the key to itself.
    function enterPressed(event: KeyEvent) {
        if (form.Window.activeFocusItem === form && importer.state === "ready"
                && importer.toImport > 0)
            importer.startImport()
        else
            event.accepted = false
    }
    Keys.onReturnPressed: event => form.enterPressed(event)
    Keys.onEnterPressed: event => form.enterPressed(event)

    Keys.onEscapePressed: event => {
        if (importer.state === "importing")
            importer.cancel()
        else if (form.sheet)
            form.sheet.finish(undefined)
    }

    ColumnLayout {
        id: content
        x: 20
        y: 18
        width: form.width - 40
        spacing: 14

        DisplayText {
            text: Texts.set.importTitle
            size: 20
            Layout.fillWidth: true
        }

        ScaledText {
            objectName: "importFileLine"
            visible: importer.fileName.length > 0 && importer.state !== "error"
            text: importer.fileName + " · " + importer.formatName
            size: 13
            color: Theme.Palette.textDim
            elide: Text.ElideMiddle
            Layout.fillWidth: true
        }

        ScaledText {
            objectName: "importError"
            visible: importer.errorText.length > 0
            text: importer.errorText
            size: 13.5
            weight: 600
            color: Theme.Palette.rose
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        ImportButton {
            objectName: "importChoose"
            visible: importer.state === "choose" || importer.state === "error"
            kind: "outlined"
            text: Texts.set.importChooseFile
            onClicked: picker.open()
        }

        // What the file was taken to be, each guess changeable.
        GridLayout {
            objectName: "importSettings"
            visible: importer.state === "ready" && importer.hasTextSettings
            columns: form.width >= 600 ? 3 : 2
            columnSpacing: 12
            rowSpacing: 10
            Layout.fillWidth: true

            ImportChoice {
                label: Texts.set.importEncoding
                options: importer.encodings
                currentIndex: importer.encodingIndex
                onPicked: index => importer.encodingIndex = index
                Layout.fillWidth: true
            }
            ImportChoice {
                visible: importer.isCsv
                label: Texts.set.importDelimiter
                options: importer.delimiterLabels
                currentIndex: importer.delimiterIndex
                onPicked: index => importer.delimiterIndex = index
                Layout.fillWidth: true
            }
            ImportChoice {
                objectName: "importDateFormat"
                label: Texts.set.importDateFormat
                options: importer.dateFormatLabels
                currentIndex: importer.dateFormatIndex
                onPicked: index => importer.dateFormatIndex = index
                Layout.fillWidth: true
            }
            ImportChoice {
                label: Texts.set.importDecimalSeparator
                options: [Texts.set.importDecimalPoint, Texts.set.importDecimalComma]
                currentIndex: importer.numberStyleIndex
                onPicked: index => importer.numberStyleIndex = index
                Layout.fillWidth: true
            }
            ImportChoice {
                visible: importer.isCsv
                label: Texts.set.importSigns
                options: [Texts.set.importOutflowsNegative, Texts.set.importOutflowsPositive,
                    Texts.set.importDebitCredit]
                currentIndex: importer.signRuleIndex
                onPicked: index => importer.signRuleIndex = index
                Layout.fillWidth: true
            }
            ImportChoice {
                id: currencyChoice
                readonly property list<string> codes: ["RUB", "USD", "EUR", "GBP", "CNY", "KZT"]
                label: Texts.set.importFileCurrency
                options: codes
                currentIndex: Math.max(0, codes.indexOf(importer.fileCurrency))
                onPicked: index => importer.fileCurrency = codes[index]
                Layout.fillWidth: true
            }
            Repeater {
                model: importer.isCsv ? [
                    { "role": "date", "label": Texts.set.importColumnDate },
                    { "role": "amount", "label": Texts.set.importColumnAmount },
                    { "role": "debit", "label": Texts.set.importColumnDebit },
                    { "role": "credit", "label": Texts.set.importColumnCredit },
                    { "role": "currency", "label": Texts.set.importColumnCurrency },
                    { "role": "title", "label": Texts.set.importColumnTitle },
                    { "role": "note", "label": Texts.set.importColumnNote },
                    { "role": "tag", "label": Texts.set.importColumnTag }
                ] : []
                ImportChoice {
                    // A column role and its label, from the list above.
                    required property var modelData
                    // Debit and credit only when the file keeps them apart, one amount otherwise.
                    visible: modelData.role === "debit" || modelData.role === "credit"
                             ? importer.signRuleIndex === 2
                             : modelData.role !== "amount" || importer.signRuleIndex !== 2
                    label: modelData.label
                    options: importer.columnLabels
                    currentIndex: importer.columnLabels.length >= 0 ? importer.column(modelData.role) : 0
                    onPicked: index => importer.setColumn(modelData.role, index)
                    Layout.fillWidth: true
                }
            }
        }

        ImportCheck {
            visible: importer.state === "ready" && importer.isCsv
            text: Texts.set.importHeaderRow
            checked: importer.header
            onToggled: importer.header = checked
            Layout.fillWidth: true
        }

        ScaledText {
            objectName: "importDateAmbiguous"
            visible: importer.state === "ready" && importer.dateAmbiguous
            text: Texts.set.importDateAmbiguous
            size: 13
            weight: 600
            color: Theme.Palette.amber
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }

        // The first rows as they will be stored; left-out rows dimmed with their reason.
        Rectangle {
            visible: importer.state === "ready"
            radius: 14
            color: Theme.Palette.surfaceLow
            border.color: Theme.Palette.border
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(preview.contentHeight, 300) + 12
            ListView {
                id: preview
                objectName: "importPreview"
                anchors.fill: parent
                anchors.margins: 6
                clip: true
                model: importer.previewRows
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.List
                Accessible.name: Texts.set.importPreview
                delegate: Item {
                    id: line
                    // One row map of ImportModel.previewRows.
                    required property var modelData
                    width: preview.width
                    height: 34
                    opacity: modelData.included ? 1 : 0.5
                    Accessible.role: Accessible.ListItem
                    Accessible.name: [modelData.day, modelData.amount, modelData.title,
                        modelData.problem].filter(t => t.length > 0).join(", ")
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 10
                        ScaledText {
                            text: line.modelData.day
                            size: 12.5
                            color: Theme.Palette.textDim
                            Layout.preferredWidth: 78
                        }
                        ScaledText {
                            text: line.modelData.title
                            size: 13.5
                            color: Theme.Palette.text
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        ScaledText {
                            visible: line.modelData.tag.length > 0
                            text: line.modelData.tag
                            size: 12
                            color: Theme.Palette.violet
                            elide: Text.ElideRight
                            Layout.maximumWidth: 110
                        }
                        ScaledText {
                            text: line.modelData.problem.length > 0 ? line.modelData.problem : line.modelData.amount
                            size: 13.5
                            weight: 700
                            color: line.modelData.problem.length > 0 ? Theme.Palette.muted : Theme.Palette.text
                            horizontalAlignment: Text.AlignRight
                        }
                    }
                }
            }
        }

        ImportCheck {
            objectName: "importIncludeDuplicates"
            visible: importer.state === "ready" && importer.duplicateCount > 0
            text: Texts.set.importIncludeDuplicates
            checked: importer.includeDuplicates
            onToggled: importer.includeDuplicates = checked
            Layout.fillWidth: true
        }
        ImportCheck {
            visible: importer.state === "ready" && importer.newTagCount > 0
            text: Texts.set.importCreateTags + " — " + importer.newTagsText
            checked: importer.createTags
            onToggled: importer.createTags = checked
            Layout.fillWidth: true
        }
        // Each tag name the store does not have: a new tag (as above), none, or one it has.
        GridLayout {
            visible: importer.state === "ready" && importer.newTagCount > 0
            columns: form.width >= 600 ? 3 : 2
            columnSpacing: 12
            rowSpacing: 10
            Layout.fillWidth: true
            Repeater {
                model: importer.unknownTags
                ImportChoice {
                    // A map of the tag's name and its choice (ImportModel.unknownTags).
                    required property var modelData
                    objectName: "importTagChoice-" + modelData.name
                    label: Texts.set.importTagOfFile(modelData.name)
                    options: importer.tagChoiceLabels
                    currentIndex: modelData.choice
                    onPicked: index => importer.setTagChoice(modelData.name, index)
                }
            }
        }

        ScaledText {
            objectName: "importCounts"
            visible: importer.state === "ready"
            text: importer.countsText
            size: 13.5
            weight: 600
            color: Theme.Palette.text
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // While the rows are written.
        ColumnLayout {
            visible: importer.state === "importing"
            spacing: 8
            Layout.fillWidth: true
            ScaledText {
                text: Texts.set.importing
                size: 13.5
                color: Theme.Palette.textDim
            }
            ProgressBar {
                objectName: "importProgress"
                value: importer.progress
                Layout.fillWidth: true
                Accessible.name: Texts.set.importing
                background: Rectangle {
                    implicitHeight: 6
                    radius: 3
                    color: Theme.Palette.surfaceHigh
                }
                contentItem: Item {
                    Rectangle {
                        width: parent.width * importer.progress
                        height: parent.height
                        radius: 3
                        color: Theme.Palette.accent
                    }
                }
            }
        }

        ScaledText {
            objectName: "importDone"
            visible: importer.state === "done" || importer.state === "undone"
            text: importer.doneText
            size: 15
            weight: 700
            color: Theme.Palette.accent
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Layout.topMargin: 4
            Item { Layout.fillWidth: true }
            ImportButton {
                objectName: "importCancel"
                kind: "outlined"
                tint: Theme.Palette.textDim
                text: importer.state === "done" || importer.state === "undone" ? Texts.set.close
                                                                               : Texts.set.importCancel
                onClicked: {
                    if (importer.state === "importing")
                        importer.cancel()
                    else if (form.sheet)
                        form.sheet.finish(importer.state === "done")
                }
            }
            ImportButton {
                objectName: "importUndo"
                visible: importer.state === "done"
                kind: "outlined"
                text: Texts.set.importUndo
                onClicked: importer.undo()
            }
            ImportButton {
                objectName: "importStart"
                visible: importer.state === "ready"
                enabled: importer.toImport > 0
                text: Texts.set.importStart
                onClicked: importer.startImport()
            }
        }
    }
}
