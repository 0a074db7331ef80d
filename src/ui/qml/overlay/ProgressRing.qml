import QtQuick
import QtQuick.Window
import Korvalo

// The running item's ring: a track circle and the arc of `progress` from 12
// o'clock clockwise, the accent fading to white towards the bottom. Each new
// value is reached in a linear 1 s run, so the arc moves on smoothly between
// the tracker's ticks; while the window is hidden the value simply jumps, so a
// hidden window costs no frames.
Item {
    id: ring

    property real progress: 0
    readonly property alias shownProgress: arc.progress
    readonly property bool windowShown: Window.window !== null
                                        && Window.visibility !== Window.Hidden
                                        && Window.visibility !== Window.Minimized

    // Heard as a progress bar, in percent of the item gone by.
    readonly property real value: Math.round(progress * 100)
    readonly property real minimumValue: 0
    readonly property real maximumValue: 100
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Прогресс"

    implicitWidth: 230 + 18
    implicitHeight: 230 + 18

    // The track never moves, so it is painted once in an item of its own: the
    // arc above it is repainted on every animation frame, and stroking the full
    // circle again each time was two thirds of the cost of a frame.
    CountdownRing {
        objectName: "progressTrack"
        anchors.fill: parent
        lineWidth: 18
        trackColor: Theme.cardBackground
        progress: 0
    }

    CountdownRing {
        id: arc
        objectName: "progressArc"
        anchors.fill: parent
        // Drawn from 3 o'clock; turned so the arc (and its gradient) starts at 12.
        rotation: -90
        lineWidth: 18
        gradientStartColor: Theme.buttonAccent
        gradientEndColor: "white"
        gradientDirection: CountdownRing.TopToBottom
        progress: ring.progress

        Behavior on progress {
            enabled: ring.windowShown && !Theme.motion.still
            NumberAnimation { duration: 1000; easing.type: Easing.Linear }
        }
    }
}
