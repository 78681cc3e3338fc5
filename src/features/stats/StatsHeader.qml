import QtQuick
import Dravik.Stats
import Dravik.Theme
import Dravik.Theme as Theme
import Dravik.Widgets
import Dravik.L10n

// "Statistics" with the month between its two arrows. Shown with the empty state too, so
// the month can be changed from here whatever it holds.
ScreenHeader {
    id: header
    required property StatsModel model
    title: Texts.set.statistics

    StatsMonthButton {
        objectName: "statsPreviousMonth"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        iconName: "chevron_left"
        label: Texts.set.previousMonth
        onClicked: header.model.previousMonth()
    }
    Text {
        objectName: "statsMonth"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        // Wide enough for any month's short name in either language ("февр.", "нояб."),
        // so the arrows stay put.
        width: Math.max(implicitWidth, 52)
        horizontalAlignment: Text.AlignHCenter
        text: header.model.monthLabel
        font: AppType.text(14, 700)
        color: Theme.Palette.textDim
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !visible
    }
    StatsMonthButton {
        objectName: "statsNextMonth"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        iconName: "chevron_right"
        label: Texts.set.nextMonth
        onClicked: header.model.nextMonth()
    }
}
