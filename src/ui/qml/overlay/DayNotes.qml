pragma ComponentBehavior: Bound
import QtQuick
import Korvalo

// How the tracked day differs from the week, a line each under the day's
// name ("Сегодня: сокращённые уроки"); nothing at all for a day as stored.
Column {
    id: notes
    objectName: "overlayDayNotes"

    visible: ContentView.overlay.dayNotes.length > 0
    spacing: 2

    Repeater {
        model: ContentView.overlay.dayNotes
        Text {
            required property string modelData
            objectName: "overlayDayNote"
            width: notes.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: modelData
            color: Theme.accentText
            font.family: Theme.roundedFamily
            font.pixelSize: 14
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
