import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Dravik.Calendar
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// The month title, "Today" when it is not on show, and the arrows to the month before and
// after.
RowLayout {
    id: header
    property CalendarModel model
    spacing: 4
    implicitHeight: 40

    component ArrowButton: AbstractButton {
        id: arrow
        property real iconRotation: 0
        implicitWidth: 40
        implicitHeight: 40
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: arrow.text
        Accessible.onPressAction: arrow.clicked()
        background: Rectangle {
            radius: width / 2
            color: Theme.Palette.text
            opacity: arrow.pressed ? 0.1 : (arrow.hovered ? 0.05 : 0)
            Behavior on opacity { NumberAnimation { duration: Ui.fast } }
        }
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                name: "keyboard_arrow_down"
                rotation: arrow.iconRotation
                size: 24
                color: Theme.Palette.textDim
            }
        }
        AppToolTip { shown: arrow.hovered; delay: 400; text: arrow.text }
        FocusRing { controlRadius: width / 2 }
    }

    DisplayText {
        objectName: "calendarTitle"
        Layout.fillWidth: true
        size: 22
        text: header.model ? header.model.monthTitle : ""
    }
    AbstractButton {
        id: todayButton
        objectName: "todayButton"
        visible: header.model ? header.model.todayShown : false
        text: Texts.set.today
        hoverEnabled: true
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8
        Accessible.role: Accessible.Button
        Accessible.name: todayButton.text
        Accessible.ignored: !todayButton.visible
        Accessible.onPressAction: todayButton.clicked()
        onClicked: header.model.jumpToToday()
        background: Rectangle {
            radius: 10
            color: Theme.Palette.accent
            opacity: todayButton.pressed ? 0.16 : (todayButton.hovered ? 0.08 : 0)
            Behavior on opacity { NumberAnimation { duration: Ui.fast } }
        }
        contentItem: Text {
            text: todayButton.text
            font.family: AppType.text(13).family
            font.pixelSize: 13
            font.weight: 700
            color: Theme.Palette.accent
            verticalAlignment: Text.AlignVCenter
        }
        FocusRing { controlRadius: 10 }
    }
    ArrowButton {
        objectName: "previousMonthButton"
        text: Texts.set.previousMonth
        iconRotation: 180
        onClicked: header.model.previousMonth()
    }
    ArrowButton {
        objectName: "nextMonthButton"
        text: Texts.set.nextMonth
        onClicked: header.model.nextMonth()
    }
}
