import QtQuick
Item { readonly property url sheet: "qrc:/qt/qml/Dravik/B/BSheet.qml" }
