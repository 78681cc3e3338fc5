import QtQuick
import Dravik.Expenses
import Dravik.Widgets
import Dravik.L10n

// The message after an expense was saved to a month other than the one on show: where it
// went, and "Show" to bring that month on show. Goes away by itself.
MessageBar {
    id: notice
    objectName: "savedNotice"
    // The saved expense's day key, and what to say about it.
    property string day
    property string noticeText
    Component.onCompleted: show(noticeText)
    actionText: Texts.set.showAction
    // Long enough to reach for its button.
    duration: 8000
    onActionTriggered: {
        jump.show(notice.day)
        notice.hide()
    }
    onShownChanged: if (!shown) hideDone.restart()
    // Once faded out; a notice is made for each save.
    Timer { id: hideDone; interval: 400; onTriggered: notice.destroy() }
    MonthJump { id: jump }
}
