import QtQuick
import QtQuick.Controls.Basic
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
    EditorHeader {
        id: header
        width: parent.width
    }

    DayTabs {
        id: tabs
        x: 10
        y: header.height
        width: parent.width - 20
        height: Math.ceil(implicitHeight)
    }

    Flickable {
        id: scroller
        objectName: "editorScroll"
        y: tabs.y + tabs.height + 15
        width: parent.width
        height: Math.max(0, parent.height - y)
        clip: true
        contentWidth: width
        contentHeight: content.height + content.y
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        // Keeps the control that takes keyboard focus in view.
        function reveal(item) {
            let ancestor = item
            while (ancestor && ancestor !== content)
                ancestor = ancestor.parent
            if (!ancestor)
                return
            const top = item.mapToItem(content, 0, 0).y + content.y
            const bottom = top + item.height
            const visibleBottom = contentY + height - 150 // the panel covers the lower end
            if (top < contentY)
                contentY = Math.max(0, top - 10)
            else if (bottom > visibleBottom)
                contentY = Math.min(contentHeight - height, bottom - height + 160)
        }

        Column {
            id: content
            y: 10
            width: scroller.width
            spacing: 25
            bottomPadding: 120

            // The day's settings.
            Column {
                width: parent.width
                spacing: 10

                SectionCaption {
                    x: 20
                    text: "НАСТРОЙКИ ДНЯ"
                }
                FirstBellCard {
                    x: 16
                    width: parent.width - 32
                }
            }

            // The day's lessons and breaks.
            Column {
                width: parent.width
                spacing: 10

                SectionCaption {
                    x: 20
                    text: "РАСПИСАНИЕ"
                }
                // Built only while the day is empty.
                Loader {
                    x: 16
                    width: parent.width - 32
                    active: !ContentView.hasItems
                    visible: active
                    sourceComponent: EmptyScheduleCard { }
                }
                ScheduleList {
                    width: parent.width
                    visible: ContentView.hasItems
                }
            }

            AddButtonsRow {
                x: 16
                width: parent.width - 32
            }
        }
    }

    BottomPanel {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    Connections {
        target: screen.Window.window
        function onActiveFocusItemChanged() {
            scroller.reveal(screen.Window.activeFocusItem)
        }
    }
}
