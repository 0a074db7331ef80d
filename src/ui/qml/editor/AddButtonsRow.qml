import QtQuick
import QtQuick.Layouts
import Korvalo

// The two buttons that open the add sheets, sharing the row equally.
RowLayout {
    spacing: 15

    GlassButton {
        objectName: "addLessonButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: "Добавить урок"
        iconName: "plus"
        tint: Theme.buttonAccent
        onClicked: ContentView.openAddLessonSheet()
    }
    GlassButton {
        objectName: "addBreakButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        text: "Добавить перемену"
        iconName: "plus"
        tint: Theme.textSecondary
        onClicked: ContentView.openAddBreakSheet()
    }
}
