import QtQuick

// The baseline: a window and nothing in it, the same size and colour as the app's.
Window {
    width: 1280
    height: 860
    visible: true
    color: "#060c17"
}
