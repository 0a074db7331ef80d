import QtQuick
import Korvalo

// One section of the settings sheet: a caption over a rounded group holding
// the section's rows one under another, and below the group whatever `notes`
// holds (an error line), full width.
Column {
    id: section

    property alias caption: caption.text
    default property alias rows: group.data
    property alias notes: notesColumn.data

    spacing: 10

    SectionCaption {
        id: caption
        leftPadding: 16
        font.pixelSize: 12
        // Captions show in capitals; a screen reader gets them as written.
        font.capitalization: Font.AllUppercase
    }

    Rectangle {
        width: section.width
        height: group.height
        radius: 14
        color: Theme.background
        clip: true

        Column {
            id: group
            width: parent.width
        }
    }

    Column {
        id: notesColumn
        width: section.width
        spacing: 8
    }
}
