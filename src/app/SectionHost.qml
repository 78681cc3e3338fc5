import QtQuick
import Dravik
import Dravik.Presentation
import Dravik.Theme

// Shows the section at `index`. A change fades the new one in while it slides up from 2 %
// of its height (ease-out cubic, 320 ms); the old one runs the same backwards (linear)
// beneath it and is then dropped, so its view state starts afresh next time.
Item {
    id: host
    property int index: 0
    property SectionFrame frame: null
    readonly property Item currentSection: frame ? frame.section : null
    readonly property int shownIndex: frame ? frame.index : -1

    function show(i, animated) {
        const old = frame
        frame = frameComponent.createObject(host, {
            "index": i,
            "z": 1,
            "animated": animated
        })
        if (old) {
            old.z = 0
            old.leave()
        }
    }
    onIndexChanged: show(index, true)
    Component.onCompleted: show(index, false)

    Component {
        id: frameComponent
        SectionFrame {}
    }

    // One section on show, filling the host; its own file's view state goes with it.
    component SectionFrame: Item {
        id: f
        property int index
        property bool animated
        property real shift: animated ? 0.02 : 0
        readonly property Item section: loader.item as Item
        objectName: "sectionFrame"
        anchors.fill: parent
        opacity: animated ? 0 : 1
        transform: Translate { y: f.shift * f.height }

        function leave() {
            enter.stop()
            exit.start()
        }

        Loader {
            id: loader
            anchors.fill: parent
            source: Navigation.section(f.index)
        }

        ParallelAnimation {
            id: enter
            running: f.animated
            NumberAnimation { target: f; property: "opacity"; to: 1; duration: Ui.medium; easing.type: Easing.OutCubic }
            NumberAnimation { target: f; property: "shift"; to: 0; duration: Ui.medium; easing.type: Easing.OutCubic }
        }
        SequentialAnimation {
            id: exit
            ParallelAnimation {
                NumberAnimation { target: f; property: "opacity"; to: 0; duration: Ui.medium; easing.type: Easing.Linear }
                NumberAnimation { target: f; property: "shift"; to: 0.02; duration: Ui.medium; easing.type: Easing.Linear }
            }
            ScriptAction { script: f.destroy() }
        }
    }
}
