import QtQuick
import QtQuick.Controls.Basic
import Dravik.Auth
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// Sign-in with an e-mail address and a one-time code, in two steps. `finished(skipped)`
// tells the opener that the person signed in or went on without; the gate then enters the
// home screen.
Rectangle {
    id: screen
    objectName: "loginScreen"
    color: Theme.Palette.bg

    // Whether "Continue without signing in" is offered (the gate's sign-in only).
    property bool showSkip: true
    signal finished(bool skipped)

    // Whether the window has drawn this screen once.
    property bool framed: false
    Connections {
        target: screen.Window.window
        enabled: !screen.framed
        function onFrameSwapped() { screen.framed = true }
    }

    LoginModel {
        id: login
        objectName: "loginModel"
        onCompleted: screen.finished(false)
        onStepChanged: focusTimer.restart()
    }

    // Focus moves once the new step's field is visible.
    Timer {
        id: focusTimer
        interval: 0
        onTriggered: {
            const field = login.step === LoginModel.EmailStep ? emailField : codeStep.item?.field
            field?.forceActiveFocus()
        }
    }
    Component.onCompleted: focusTimer.restart()

    component LinkButton: Button {
        id: link
        property color tint: Theme.Palette.muted
        property real size: 12.5
        flat: true
        padding: 6
        font: AppType.text(size, 600)
        // The other step's controls stay out of the tree while it is hidden.
        Accessible.name: text
        Accessible.ignored: !visible
        Accessible.onPressAction: if (enabled) clicked()
        contentItem: ScaledText {
            text: link.text
            size: link.size
            weight: 600
            color: link.tint
            opacity: link.enabled ? (link.hovered ? 1 : 0.9) : 0.4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 10
            color: link.hovered && link.enabled ? Theme.Palette.tint(link.tint, 0.1) : "transparent"
        }
        FocusRing { controlRadius: 10 }
    }

    component MainButton: Button {
        id: main
        width: parent.width
        implicitHeight: 52
        font: AppType.labelLarge
        Accessible.ignored: !visible
        Accessible.onPressAction: if (enabled) clicked()
        contentItem: Text {
            text: main.text
            font: main.font
            color: Theme.Palette.onAccent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 16
            opacity: main.enabled ? 1 : 0.45
            color: main.pressed ? Qt.darker(Theme.Palette.accent, 1.15)
                 : main.hovered ? Qt.lighter(Theme.Palette.accent, 1.08) : Theme.Palette.accent
        }
        FocusRing { controlRadius: 16 }
    }

    component FieldBackground: Rectangle {
        property bool active: false
        radius: 14
        color: Theme.Palette.surfaceLow
        border.width: active ? 1.4 : 1
        border.color: active ? Theme.Palette.accent : Theme.Palette.border
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * 28)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: column
            width: Math.min(380, scroller.width - 2 * 28)
            x: (scroller.width - width) / 2
            y: Math.max(28, (scroller.contentHeight - implicitHeight) / 2)
            spacing: 0

            TalloLogo {
                size: 72
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Item { width: 1; height: 22 }
            DisplayText {
                objectName: "loginTitle"
                size: 22
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Texts.set.signInTitle
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 10 }
            ScaledText {
                objectName: "loginExplanation"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                size: 13.5
                lineHeight: 1.4
                color: Theme.Palette.textDim
                text: login.step === LoginModel.EmailStep ? Texts.set.signInExplanation
                                                          : Texts.set.codeSentTo(login.sentTo)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 26 }

            // The two steps' controls, cross-faded.
            Item {
                id: steps
                width: parent.width
                height: login.step === LoginModel.EmailStep ? emailStep.implicitHeight
                                                            : codeStep.implicitHeight

                Column {
                    id: emailStep
                    objectName: "emailStep"
                    width: parent.width
                    spacing: 14
                    opacity: login.step === LoginModel.EmailStep ? 1 : 0
                    visible: opacity > 0
                    enabled: login.step === LoginModel.EmailStep
                    Behavior on opacity { NumberAnimation { duration: Ui.medium } }

                    Column {
                        width: parent.width
                        spacing: 6
                        ScaledText {
                            text: Texts.set.emailLabel
                            size: 12.5
                            weight: 600
                            color: Theme.Palette.textDim
                        }
                        TextField {
                            id: emailField
                            objectName: "emailField"
                            width: parent.width
                            text: login.email
                            onTextEdited: login.email = text
                            onAccepted: login.requestCode()
                            placeholderText: "name@example.com"
                            Accessible.name: Texts.set.emailLabel
                            Accessible.ignored: !visible
                            placeholderTextColor: Theme.Palette.muted
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                            font: AppType.text(15, 500)
                            color: Theme.Palette.text
                            selectByMouse: true
                            leftPadding: 44
                            rightPadding: 16
                            topPadding: 14
                            bottomPadding: 14
                            background: FieldBackground { active: emailField.activeFocus }
                            Text {
                                // The at-sign in front of the address.
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                text: "@"
                                font: AppType.text(18, 700)
                                color: emailField.activeFocus ? Theme.Palette.accent : Theme.Palette.muted
                            }
                        }
                    }
                    MainButton {
                        objectName: "getCodeButton"
                        text: login.busy ? Texts.set.busyLabel : Texts.set.getCode
                        // Not "…" while busy: the button is then read as disabled.
                        Accessible.name: Texts.set.getCode
                        enabled: !login.busy
                        onClicked: login.requestCode()
                    }
                }

                // Made after the screen's first frame, in the time between frames: nobody reaches
                // the code step before the address is sent, so it stays off the way to the
                // screen. Needed at once (the step changes before), it is made at once.
                Loader {
                    id: codeStep
                    width: parent.width
                    active: screen.framed || login.step === LoginModel.CodeStep
                    asynchronous: login.step === LoginModel.EmailStep
                    // A Loader refuses components bound to their file in Qt 6.4, so the
                    // linter cannot know that `login` and `screen` are this file's.
                    // qmllint disable unqualified
                    sourceComponent: Component {
                        Column {
                            // The field that takes the focus when this step shows.
                            property Item field: codeField
                            objectName: "codeStep"
                            width: parent.width
                            spacing: 14
                            opacity: login.step === LoginModel.CodeStep ? 1 : 0
                            visible: opacity > 0
                            enabled: login.step === LoginModel.CodeStep
                            Behavior on opacity { NumberAnimation { duration: Ui.medium } }

                            Column {
                                width: parent.width
                                spacing: 6
                                ScaledText {
                                    text: Texts.set.codeFromEmail
                                    size: 12.5
                                    weight: 600
                                    color: Theme.Palette.textDim
                                }
                                TextField {
                                    id: codeField
                                    objectName: "codeField"
                                    width: parent.width
                                    text: login.code
                                    // Every character but a digit is dropped, typed or pasted; the
                                    // model keeps six at most.
                                    onTextEdited: login.code = text
                                    onAccepted: login.verify()
                                    inputMethodHints: Qt.ImhDigitsOnly
                                    Accessible.name: Texts.set.codeFromEmail
                                    Accessible.ignored: !visible
                                    horizontalAlignment: TextInput.AlignHCenter
                                    readonly property font amountFont: AppType.amount(26)
                                    font.family: amountFont.family
                                    font.pixelSize: amountFont.pixelSize
                                    font.weight: amountFont.weight
                                    font.letterSpacing: 8
                                    color: Theme.Palette.text
                                    selectByMouse: true
                                    topPadding: 12
                                    bottomPadding: 12
                                    background: FieldBackground { active: codeField.activeFocus }
                                }
                            }
                            MainButton {
                                objectName: "signInButton"
                                text: login.busy ? Texts.set.busyLabel : Texts.set.signInButton
                                Accessible.name: Texts.set.signInButton
                                enabled: !login.busy
                                onClicked: login.verify()
                            }
                            Item {
                                width: parent.width
                                height: Math.max(differentEmail.implicitHeight, sendAgain.implicitHeight)
                                LinkButton {
                                    id: differentEmail
                                    objectName: "useDifferentEmailButton"
                                    anchors.left: parent.left
                                    leftPadding: 0
                                    width: Math.min(implicitWidth, parent.width / 2)
                                    text: Texts.set.useDifferentEmail
                                    tint: Theme.Palette.muted
                                    enabled: !login.busy
                                    onClicked: login.useDifferentEmail()
                                }
                                LinkButton {
                                    id: sendAgain
                                    objectName: "sendCodeAgainButton"
                                    anchors.right: parent.right
                                    rightPadding: 0
                                    width: Math.min(implicitWidth, parent.width / 2)
                                    text: Texts.set.sendCodeAgain
                                    tint: Theme.Palette.accent
                                    enabled: !login.busy
                                    onClicked: login.requestCode()
                                }
                            }
                        }
                    }
                    // qmllint enable unqualified
                }
            }

            Item { width: 1; height: errorText.visible ? 14 : 0 }
            ScaledText {
                id: errorText
                objectName: "loginError"
                visible: login.error.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                size: 12.5
                weight: 500
                color: Theme.Palette.rose
                text: login.error
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                Accessible.description: login.errorDetail
                Accessible.ignored: !visible
            }
            // What the server or the system said, as it said it: smaller, below the sentence.
            Item { width: 1; height: errorDetail.visible ? 4 : 0 }
            ScaledText {
                id: errorDetail
                objectName: "loginErrorDetail"
                visible: errorText.visible && login.errorDetail.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                size: 11
                color: Theme.Palette.muted
                text: login.errorDetail
                Accessible.ignored: true
            }

            Item { width: 1; height: screen.showSkip ? 18 : 0 }
            LinkButton {
                objectName: "continueWithoutSignIn"
                visible: screen.showSkip
                anchors.horizontalCenter: parent.horizontalCenter
                size: 13.5
                tint: Theme.Palette.muted
                text: Texts.set.continueWithoutSigningIn
                enabled: !login.busy
                onClicked: screen.finished(true)
            }
        }
    }
}
