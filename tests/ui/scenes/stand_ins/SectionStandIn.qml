import QtQuick
import Dravik.Widgets

// Stands in for a section's screen in tests of the window alone.
Item {
    objectName: "sectionStandIn"
    DisplayText {
        x: 24
        y: 24
        size: 22
        text: "Section"
    }
}
