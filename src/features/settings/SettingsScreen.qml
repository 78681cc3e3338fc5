import QtQuick
import QtQuick.Controls.Basic
import Dravik.Presentation
import Dravik.Settings
import Dravik.Widgets
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.L10n

// The settings page, pushed above the shell: language, monthly budgets, account and sync,
// updates, and the CSV export. Closed by its back control or Escape; changed budget fields
// are saved on the way out.
FocusScope {
    id: screen
    objectName: "settingsScreen"
    // Told when the page is closed outside a page stack (the stack pops it otherwise).
    signal back()

    function close() {
        rubField.save()
        usdField.save()
        if (screen.StackView.view)
            screen.StackView.view.pop()
        else
            back()
    }
    function openSignIn() {
        const view = screen.StackView.view
        if (!view)
            return
        const page = view.push(Qt.resolvedUrl("SignInPage.qml")) as SignInPage
        if (page)
            page.closed.connect(screen.signInClosed)
    }
    // The sign-in page has closed (signed in, or back): the card reads the state again.
    function signInClosed() {
        accountCard.account.refreshSignIn()
    }

    Keys.onEscapePressed: close()

    SettingsModel { id: settingsModel }
    CsvExporter {
        id: exporter
        onExported: messageBar.show(Texts.set.exportDone)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.Palette.bg
    }

    Item {
        id: topBar
        width: parent.width
        height: 64
        Row {
            x: 12
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            BackButton {
                onClicked: screen.close()
                anchors.verticalCenter: parent.verticalCenter
            }
            DisplayText {
                objectName: "settingsTitle"
                size: 22
                text: Texts.set.settings
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
    }

    Flickable {
        id: flick
        objectName: "settingsList"
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentWidth: width
        contentHeight: column.height + 2 * 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: column
            y: 20
            width: Math.min(flick.width - 2 * 20, 640)
            x: (flick.width - width) / 2
            spacing: 16

            // About.
            Column {
                width: parent.width
                spacing: 8
                TalloLogo {
                    size: 64
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                DisplayText {
                    size: 18
                    text: Texts.set.appTitle
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Text {
                    objectName: "versionText"
                    visible: settingsModel.version.length > 0
                    text: Texts.set.versionLabel(settingsModel.version)
                    font: AppType.text(12, 500)
                    color: Theme.Palette.muted
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
            }

            GlassCard {
                objectName: "languageCard"
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 12
                    CardTitle { text: Texts.set.language }
                    SegmentedChoice {
                        objectName: "languageChoice"
                        accessibleName: Texts.set.language
                        width: parent.width
                        value: settingsModel.language
                        options: settingsModel.languageOptions
                        onChosen: function (value) { settingsModel.chooseLanguage(value) }
                    }
                }
            }

            GlassCard {
                objectName: "budgetCard"
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 10
                    CardTitle { text: Texts.set.monthlyBudget }
                    ScaledText {
                        width: parent.width
                        size: 12.5
                        color: Theme.Palette.muted
                        wrapMode: Text.WordWrap
                        text: Texts.set.monthlyBudgetNote
                    }
                    Row {
                        width: parent.width
                        spacing: 10
                        topPadding: 2
                        BudgetField {
                            id: rubField
                            objectName: "budgetField-RUB"
                            width: (parent.width - 10) / 2
                            settings: settingsModel
                            currency: "RUB"
                            symbol: "\u20BD"
                        }
                        BudgetField {
                            id: usdField
                            objectName: "budgetField-USD"
                            width: (parent.width - 10) / 2
                            settings: settingsModel
                            currency: "USD"
                            symbol: "$"
                        }
                    }
                }
            }

            AccountCard {
                id: accountCard
                width: parent.width
                onSignInRequested: screen.openSignIn()
            }

            UpdateCard {
                width: parent.width
            }

            BackupCard {
                width: parent.width
                stack: screen.StackView.view
            }

            GlassCard {
                objectName: "dataCard"
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 12
                    CardTitle { text: Texts.set.data }
                    SettingsButton {
                        id: exportButton
                        objectName: "exportButton"
                        kind: "outlined"
                        tint: Theme.Palette.textDim
                        iconName: "download"
                        text: Texts.set.exportCsv
                        enabled: !exporter.busy
                        onClicked: exporter.exportCsv(exportButton)
                    }
                    SettingsButton {
                        id: importButton
                        objectName: "importButton"
                        // No button when nothing provides the import sheet.
                        visible: String(Navigation.source(Navigation.ImportSheet)).length > 0
                        kind: "outlined"
                        tint: Theme.Palette.textDim
                        iconName: "receipt_long"
                        text: Texts.set.importFile
                        onClicked: Navigation.openSheet(Navigation.ImportSheet, importButton, {})
                    }
                }
            }
        }
    }

    MessageBar { id: messageBar }

    Component.onCompleted: forceActiveFocus()
}
