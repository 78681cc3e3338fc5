import QtQuick
import Dravik.Theme

// A small upper-case label over a group of rows in the day card.
Text {
    font.family: AppType.text(11).family
    font.pixelSize: 11
    font.weight: 800
    font.letterSpacing: 0.8
    topPadding: 12
    bottomPadding: 4
    leftPadding: 8
}
