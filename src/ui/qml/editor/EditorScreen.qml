import QtQuick
import Korvalo

// The schedule editor: a fixed header and day tabs, the scrolling day (its
// first bell, its cards, the add buttons) and the start panel resting on the
// bottom edge over the end of the scrolling area.
Item {
    id: screen
    objectName: "editorScreen"

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // Header, tabs and the scrolling day stacked top to bottom; the day takes
    // what is left of the height.
    // Header and tabs share the list's centred column.
    EditorHeader {
        id: header
        x: list.columnX
        width: list.columnWidth
    }

    DayTabs {
        id: tabs
        x: list.columnX + 10
        y: header.height
        width: list.columnWidth - 20
        height: Math.ceil(implicitHeight)
    }

    ScheduleList {
        id: list
        y: tabs.y + tabs.height + 15
        width: parent.width
        height: Math.max(0, parent.height - y)
        coveredBelow: panel.height
    }

    // Where keyboard focus goes when nothing else had it: the add-lesson button.
    readonly property Item defaultFocus: list.addLessonButton

    function focusStartButton() {
        panel.startButton.forceActiveFocus(Qt.OtherFocusReason)
    }

    BottomPanel {
        id: panel
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    Connections {
        target: screen.Window.window
        function onActiveFocusItemChanged() {
            list.reveal(screen.Window.activeFocusItem)
        }
    }
}
