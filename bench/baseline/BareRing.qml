import QtQuick
import BareRing

Window {
    width: 390
    height: 844
    visible: true
    color: "#f2f2f7"
    title: "Bare ring"

    BareRingItem {
        id: ring
        // A 230-point circle under an 18-point stroke, as the app draws it.
        width: 230 + 18
        height: 230 + 18
        anchors.centerIn: parent
        rotation: -90
        lineWidth: 18
        // A 45-minute lesson, 20 minutes in.
        progress: 1200 / 2700

        Behavior on progress {
            NumberAnimation { duration: 1000; easing.type: Easing.Linear }
        }
    }

    Timer {
        interval: 1000
        repeat: true
        running: true
        onTriggered: ring.progress = Math.min(1, ring.progress + 1 / 2700)
    }
}
