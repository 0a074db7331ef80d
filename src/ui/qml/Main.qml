import QtQuick
import QtQuick.Window
import Korvalo

// The app's one window: the schedule editor, the three sheets over it and, while
// tracking is on, the tracking overlay above everything.
Window {
    id: window
    objectName: "mainWindow"

    width: 390
    height: 844
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    title: "Vantik"
    color: Theme.background

    EditorScreen {
        id: editor
        anchors.fill: parent
        // Once the overlay covers it, the editor leaves the focus chain and the
        // accessibility tree, and costs no drawing.
        visible: !overlay.covering
    }

    TrackingOverlay {
        id: overlay
        width: parent.width
        height: parent.height
        z: 10
    }

    AddLessonSheet { }
    AddBreakSheet { }
    AboutSheet { }
}
