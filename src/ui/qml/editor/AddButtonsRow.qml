import QtQuick
import Korvalo

// The two buttons that open the add sheets: side by side, sharing the row
// equally, while both labels fit at their full size; otherwise one above the
// other, so both keep the same type size.
Item {
    id: row

    readonly property alias lessonButton: addLesson
    readonly property alias breakButton: addBreak

    readonly property real spacing: 15
    // The edges fall on whole pixels; an odd pixel left over goes to the first button.
    readonly property real splitAt: Math.round((width - spacing) / 2)
    readonly property bool stacked: Math.max(addLesson.fullLabelWidth, addBreak.fullLabelWidth) > splitAt
    readonly property real buttonHeight: Math.ceil(Math.max(addLesson.implicitHeight, addBreak.implicitHeight))

    implicitHeight: stacked ? 2 * buttonHeight + spacing : buttonHeight

    GlassButton {
        id: addLesson
        objectName: "addLessonButton"
        width: row.stacked ? row.width : row.splitAt
        height: row.buttonHeight
        text: "Добавить урок"
        iconName: "plus"
        tint: Theme.buttonAccent
        onClicked: ContentView.openAddLessonSheet()
    }
    GlassButton {
        id: addBreak
        objectName: "addBreakButton"
        x: row.stacked ? 0 : Math.round(row.splitAt + row.spacing)
        y: row.stacked ? row.buttonHeight + row.spacing : 0
        width: row.width - x
        height: row.buttonHeight
        text: "Добавить перемену"
        iconName: "plus"
        tint: Theme.textSecondary
        onClicked: ContentView.openAddBreakSheet()
    }
}
