import QtQuick
import Korvalo

// The panel on the bottom edge: the start button, and under it the stop button,
// which keeps its place but only shows (and only answers) while tracking.
Rectangle {
    id: panel
    objectName: "bottomPanel"

    readonly property alias startButton: startButton

    implicitHeight: buttons.implicitHeight + 40
    color: Theme.background

    // Its shadow falls upwards over the end of the scrolling area: black at 0.1
    // in the light appearance and 0.6 in the dark one, blurred over 15 points.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.top
        height: 20
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, (Theme.light ? 0.1 : 0.6) * 0.6) }
        }
    }

    Column {
        id: buttons
        // 24 inside the centred content column.
        width: Math.min(parent.width, Theme.contentMaxWidth) - 48
        x: Math.round((parent.width - width) / 2)
        anchors.top: parent.top
        anchors.topMargin: 20
        spacing: 12

        ProminentGlassButton {
            id: startButton
            objectName: "startButton"
            width: parent.width
            text: "Запустить расписание"
            labelSize: 17
            verticalInset: 12
            tint: Theme.buttonAccent
            labelColor: Theme.prominentButtonTextColor
            enabled: ContentView.hasItems
            onClicked: ContentView.startDayTracking()
        }

        GlassButton {
            id: stopButton
            objectName: "panelStopButton"
            width: parent.width
            text: "Выключить трекинг"
            tint: Theme.trashRed
            labelColor: Theme.dangerText
            labelSize: 15
            enabled: ContentView.isTrackingActive
            // Keeps the enabled look while fading; only its opacity shows the state.
            opacity: shown
            property real shown: ContentView.isTrackingActive ? 1 : 0
            Behavior on shown {
                enabled: !Theme.motion.still
                SpringAnimation {
                    spring: Theme.motion.springing ? Theme.motion.spring : Theme.motion.springConstant(0.45)
                    damping: Theme.motion.springing ? Theme.motion.damping : Theme.motion.springDamping(0.45, 0.82)
                    epsilon: 0.005
                }
            }
            onClicked: ContentView.stopDayTracking()
        }
    }
}
