import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Korvalo

// The full-screen view while tracking is on: the tracked day, where it stands
// (a message or a countdown ring), the lock-screen preview and the stop button.
// It slides in from the bottom edge when tracking starts and out through it when
// tracking stops, on the spring that comes with the change.
Item {
    id: overlay
    objectName: "trackingOverlay"

    // Announced as a dialog when it comes up; keyboard focus moves in with it,
    // onto its one control.
    Accessible.role: Accessible.Dialog
    Accessible.name: "Live Трекинг"
    onShownChanged: if (shown) stopButton.forceActiveFocus(Qt.OtherFocusReason)
    Component.onCompleted: if (shown) stopButton.forceActiveFocus(Qt.OtherFocusReason)

    readonly property var model: ContentView.overlay
    readonly property bool shown: ContentView.isTrackingActive
    // Fully in place: nothing of the screen beneath shows.
    readonly property bool covering: shown && slide === 0

    // How far the overlay has slid out through the bottom edge: 0 in place,
    // 1 wholly below the window. Animating the share (not the position) keeps a
    // window resize from sliding it.
    property real slide: shown ? 0 : 1
    Behavior on slide {
        enabled: !Theme.motion.still
        SpringAnimation {
            // The command's spring when it brings one, the root's own otherwise.
            spring: Theme.motion.springing ? Theme.motion.spring : Theme.motion.springConstant(0.45)
            damping: Theme.motion.springing ? Theme.motion.damping : Theme.motion.springDamping(0.45, 0.82)
            epsilon: 0.0005
        }
    }
    y: slide * height
    visible: slide < 1

    // Nothing of the overlay can be seen while its window is hidden or
    // minimised: the model then keeps the tracker's news to itself rather than
    // re-laying out the texts every second, and hands it over on showing.
    Binding {
        target: overlay.model
        property: "viewShown"
        value: overlay.Window.window !== null
               && overlay.Window.visibility !== Window.Hidden
               && overlay.Window.visibility !== Window.Minimized
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // Nothing beneath answers while the overlay is up.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    // The content takes the whole height; on a window too short for it, all
    // but the stop button scrolls, so the only way out stays in reach.
    // The column keeps to the content width, centred, on a wide window.
    ColumnLayout {
        objectName: "overlayColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, Theme.contentMaxWidth)
        spacing: 24

        Flickable {
            id: scroller
            objectName: "overlayScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, column.implicitHeight)
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: column
                width: scroller.width
                height: scroller.contentHeight
                spacing: 24

                // Header.
                Column {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 15
                    spacing: 4

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        textFormat: Text.PlainText
                        text: "Live Трекинг"
                        color: Theme.textSecondary
                        font.family: Theme.roundedFamily
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "dayLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        textFormat: Text.PlainText
                        text: overlay.model.dayLabel
                        color: Theme.textPrimary
                        font.family: Theme.roundedFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                DayNotes {
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.topMargin: -14
                }

                Item { Layout.fillHeight: true }

                // What the day's state shows; only the current one is built.
                Loader {
                    id: mainContent
                    objectName: "overlayContent"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter
                    sourceComponent: {
                        switch (overlay.model.mode) {
                        case "empty": return emptyContent
                        case "preSchool": return preSchoolContent
                        case "active": return activeContent
                        case "completed": return completedContent
                        default: return idleContent
                        }
                    }
                }

                Item { Layout.fillHeight: true }

                BellCalibration {
                    id: calibration
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    fallbackFocus: stopButton
                }

                LockScreenPreview {
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.bottomMargin: 20
                }
            }
        }

        // Keeps a control that takes the keyboard focus in view.
        Connections {
            target: overlay.Window.window
            enabled: overlay.shown
            function onActiveFocusItemChanged() {
                const item = overlay.Window.activeFocusItem
                let inside = false
                for (let a = item; a; a = a.parent)
                    inside = inside || a === column
                if (!inside)
                    return
                const top = item.mapToItem(column, 0, 0).y
                const bottom = top + item.height
                if (top < scroller.contentY)
                    scroller.contentY = top
                else if (bottom > scroller.contentY + scroller.height)
                    scroller.contentY = Math.min(bottom - scroller.height, scroller.contentHeight - scroller.height)
            }
        }

        ProminentGlassButton {
            id: stopButton
            objectName: "overlayStopButton"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 30
            text: "Выключить трекинг"
            labelSize: 16
            verticalInset: 12
            tint: Theme.trashRed
            labelColor: Theme.textOnDanger
            onClicked: ContentView.stopDayTracking()
        }
    }

    Component {
        id: idleContent
        Text {
            objectName: "idleText"
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: "Инициализация..."
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 16
            font.weight: Font.Medium
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Component {
        id: emptyContent
        Column {
            objectName: "emptyContent"
            spacing: 12
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "calendar.badge.exclamationmark"
                color: Theme.trashRed
                size: Theme.iconPixels(60)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: "В расписании нет пунктов"
                color: Theme.textPrimary
                font.family: Theme.roundedFamily
                font.pixelSize: 18
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
    Component {
        id: preSchoolContent
        PreSchoolContent { }
    }
    Component {
        id: activeContent
        ActiveContent { }
    }
    Component {
        id: completedContent
        CompletedContent { }
    }
}
