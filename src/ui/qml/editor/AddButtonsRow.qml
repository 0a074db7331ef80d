import QtQuick
import Korvalo

// The two buttons that open the add sheets, sharing the row equally.
Item {
    id: row

    readonly property alias lessonButton: addLesson
    readonly property alias breakButton: addBreak

    readonly property real spacing: 15
    // The edges fall on whole pixels; an odd pixel left over goes to the first button.
    readonly property real splitAt: Math.round((width - spacing) / 2)

    implicitHeight: Math.ceil(Math.max(addLesson.implicitHeight, addBreak.implicitHeight))

    GlassButton {
        id: addLesson
        objectName: "addLessonButton"
        width: row.splitAt
        height: row.height
        text: "Добавить урок"
        iconName: "plus"
        tint: Theme.buttonAccent
        onClicked: ContentView.openAddLessonSheet()
    }
    GlassButton {
        id: addBreak
        objectName: "addBreakButton"
        x: Math.round(row.splitAt + row.spacing)
        width: row.width - x
        height: row.height
        text: "Добавить перемену"
        iconName: "plus"
        tint: Theme.textSecondary
        onClicked: ContentView.openAddBreakSheet()
    }
}
