import QtQuick
import Korvalo

// "Звонок прозвенел": the pupil taps as the school's bell rings, and the bell
// nearest to now moves onto now. What came of it shows underneath, with
// "Отменить" for a few seconds. Focus never drops to nothing: a control
// that goes away or stops working hands it on (see `fallbackFocus`).
Column {
    id: calibration
    objectName: "bellCalibration"

    property Item fallbackFocus: null
    readonly property alias bellButton: bellButton

    spacing: 8

    GlassButton {
        id: bellButton
        objectName: "bellRangButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(calibration.width, fullLabelWidth + 24)
        text: "Звонок прозвенел"
        iconName: "bell.badge.fill"
        labelSize: 13
        verticalInset: 7
        tint: Theme.textSecondary
        enabled: SchoolLife.canCalibrate
        onClicked: SchoolLife.bellRang()
        // Qt drops the focus of a control as it is disabled, before telling.
        property bool heldFocus: false
        onActiveFocusChanged: if (enabled) heldFocus = activeFocus
        onEnabledChanged: {
            if (enabled || !heldFocus)
                return
            heldFocus = false
            if (calibration.fallbackFocus)
                calibration.fallbackFocus.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    Column {
        objectName: "calibrationNotice"
        width: calibration.width
        visible: SchoolLife.calibrationText.length > 0
        spacing: 6

        Text {
            objectName: "calibrationText"
            width: parent.width
            textFormat: Text.PlainText
            text: SchoolLife.calibrationText
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            // Said as it appears, without moving the focus.
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        GlassButton {
            id: undoButton
            objectName: "undoCalibrationButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: fullLabelWidth + 16
            visible: SchoolLife.canUndoCalibration
            text: "Отменить"
            labelSize: 13
            verticalInset: 6
            leftPadding: 14
            rightPadding: 14
            tint: Theme.buttonAccent
            onClicked: SchoolLife.undoCalibration()
            // After the undo, or once its few seconds are up, the bell button
            // (or, while it cannot be used, the fallback) takes the focus.
            // Qt drops the focus of a control as it is hidden, before telling.
            property bool heldFocus: false
            onActiveFocusChanged: if (visible) heldFocus = activeFocus
            onVisibleChanged: {
                if (visible || !heldFocus)
                    return
                heldFocus = false
                const next = bellButton.enabled ? bellButton : calibration.fallbackFocus
                if (next)
                    next.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }
}
