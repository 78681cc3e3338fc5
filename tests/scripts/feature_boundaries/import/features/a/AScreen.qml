import QtQuick
import Dravik.A
import Dravik.B
Item {}
