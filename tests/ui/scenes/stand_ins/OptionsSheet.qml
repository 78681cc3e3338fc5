import QtQuick

// A sheet that shows which options reached it (navigation_test.cpp).
Item {
    objectName: "optionsSheet"
    property string title: "kept"
    property var edit: "kept"
    property string day
    implicitHeight: 80
}
