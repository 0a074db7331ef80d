pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Korvalo

// The app's one window: the schedule editor, the sheets over it and, while
// tracking is on, the tracking overlay above everything.
//
// Only the editor is built for the first frame. The overlay is built right
// after that frame (or after a second, for a window that is not drawn), a little
// at a time between frames, so that it already waits below the window's edge
// when tracking starts and slides in as ever; should tracking start before it
// is done, it is finished at once. Each sheet is built the first time it is
// asked for and kept from then on.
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

    // The overlay is built and in place (below the edge while not tracking).
    readonly property bool overlayReady: overlay.status === Loader.Ready
    // The first frame is up, or the window was not drawn within a second.
    property bool startedUp: false

    Connections {
        target: window
        enabled: !window.startedUp
        // Once the frame is fully out, not while it is being handed over.
        // The linter cannot type Qt.callLater, a function value on the Qt object.
        function onFrameSwapped() { Qt.callLater(() => { window.startedUp = true }) } // qmllint disable type
    }
    Timer {
        interval: 1000
        running: !window.startedUp
        onTriggered: window.startedUp = true
    }

    EditorScreen {
        id: editor
        anchors.fill: parent
        // Once the overlay covers it, the editor leaves the focus chain and the
        // accessibility tree, and costs no drawing.
        visible: !(overlay.item && (overlay.item as TrackingOverlay).covering)
        // Out of reach under an open sheet, for a screen reader too.
        enabled: !SheetFlags.showingSheet

        // Once tracking stops, focus goes back to the start button as soon as
        // the editor is in the focus chain again.
        property bool focusStartWhenShown: false
        onVisibleChanged: if (visible && focusStartWhenShown) takeStartFocus()
        function takeStartFocus() {
            focusStartWhenShown = false
            focusStartButton()
        }
        Connections {
            target: ContentView
            function onIsTrackingActiveChanged() {
                if (ContentView.isTrackingActive)
                    return
                editor.focusStartWhenShown = true
                if (editor.visible)
                    editor.takeStartFocus()
            }
        }
    }

    Loader {
        id: overlay
        objectName: "overlayLoader"
        width: parent.width
        height: parent.height
        z: 10
        active: window.startedUp || ContentView.isTrackingActive
        asynchronous: !ContentView.isTrackingActive
        source: "overlay/TrackingOverlay.qml"
    }

    // Keyboard shortcuts for the editor's main commands; they rest while a
    // sheet is up. The about sheet lists them.
    readonly property bool sheetShown: SheetFlags.showingSheet
    Shortcut {
        sequence: "Ctrl+N"
        enabled: !window.sheetShown && !ContentView.isTrackingActive
        onActivated: ContentView.openAddLessonSheet()
    }
    Shortcut {
        sequence: "Ctrl+B"
        enabled: !window.sheetShown && !ContentView.isTrackingActive
        onActivated: ContentView.openAddBreakSheet()
    }
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: !window.sheetShown && (ContentView.isTrackingActive || ContentView.hasItems)
        onActivated: ContentView.isTrackingActive ? ContentView.stopDayTracking() : ContentView.startDayTracking()
    }
    // Undo and redo of the week's edits; in a text field the keys stay the field's.
    readonly property bool typing: (window.activeFocusItem as TextInput) !== null
                                   || (window.activeFocusItem as TextEdit) !== null
    Shortcut {
        sequence: "Ctrl+Z"
        enabled: !window.sheetShown && !ContentView.isTrackingActive && !window.typing && ContentView.canUndo
        onActivated: editor.undo()
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Z", "Ctrl+Y"]
        enabled: !window.sheetShown && !ContentView.isTrackingActive && !window.typing && ContentView.canRedo
        onActivated: editor.redo()
    }
    Repeater {
        model: Math.min(5, ContentView.days.length)
        Item {
            id: dayShortcut
            required property int index
            Shortcut {
                sequence: "Ctrl+" + (dayShortcut.index + 1)
                enabled: !window.sheetShown && !ContentView.isTrackingActive
                onActivated: ContentView.selectDay(dayShortcut.index)
            }
        }
    }

    SheetLoader {
        wanted: SheetFlags.showingAddLessonSheet
        url: "sheets/AddLessonSheet.qml"
    }
    SheetLoader {
        wanted: SheetFlags.showingAddBreakSheet
        url: "sheets/AddBreakSheet.qml"
    }
    SheetLoader {
        wanted: SheetFlags.showingInfoSheet
        url: "sheets/AboutSheet.qml"
    }
    SheetLoader {
        wanted: SheetFlags.showingSettingsSheet
        url: "sheets/SettingsSheet.qml"
    }
    SheetLoader {
        wanted: SheetFlags.showingTodaySheet
        url: "sheets/TodaySheet.qml"
    }
    SheetLoader {
        wanted: SheetFlags.showingCopyDaySheet
        url: "sheets/CopyDaySheet.qml"
    }

    // Builds its sheet over the window's content the first time the sheet is
    // wanted; the sheet then opens itself with its usual transition.
    component SheetLoader: Loader {
        property bool wanted: false
        property url url

        function build() {
            if (wanted && status === Loader.Null)
                setSource(url, { parent: window.contentItem, fallbackFocus: editor.defaultFocus })
        }
        onWantedChanged: build()
        Component.onCompleted: build()
    }
}
