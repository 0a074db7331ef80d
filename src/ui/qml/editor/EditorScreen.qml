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

    // After an edit, what it did and "Вернуть", above the panel; in the Tab
    // chain between the day and the panel.
    UndoNotice {
        id: notice
        x: list.columnX + 16
        width: list.columnWidth - 32
        anchors.bottom: panel.top
        anchors.bottomMargin: 12
        z: 1
        onUndone: position => screen.focusAfterUndo(position)
    }

    // Where keyboard focus goes when nothing else had it: the add-lesson button.
    readonly property Item defaultFocus: list.addLessonButton

    // Ctrl+Z and Ctrl+Shift+Z: the edit taken back or done again, and the
    // focus on the card it changed.
    function undo() { focusAfterUndo(ContentView.undo()) }
    function redo() { focusAfterUndo(ContentView.redo()) }

    // The card at `position` takes the focus; with no card changed, the focus
    // stays unless it went away with its card (another day shown, or the
    // notice's own button hidden).
    function focusAfterUndo(position) {
        if (position >= 0 || !ContentView.hasItems) {
            list.focusCard(position, "card")
            return
        }
        const window = screen.Window.window
        const focused = window ? window.activeFocusItem : null
        if (!focused || !focused.visible || focused === window.contentItem)
            list.focusCard(-1, "card")
    }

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
