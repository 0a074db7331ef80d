import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// A setting that is on or off: its title and a short explanation, with the
// switch at the trailing edge. The whole row is the switch: a click, Space or
// the accessibility toggle flips it, each reported through `toggled`.
Switch {
    id: control

    property string detail

    leftPadding: 16
    rightPadding: 16
    topPadding: 14
    bottomPadding: 14
    spacing: 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.description: detail
    // Without these the accessibility actions flip `checked` without `toggled`,
    // so the owner would never hear of the change.
    Accessible.onToggleAction: flipByUser()
    Accessible.onPressAction: flipByUser()

    function flipByUser() {
        toggle()
        toggled()
    }

    // No ids inside: the deferred indicator and content stay deferred.
    indicator: Rectangle {
        x: control.width - control.rightPadding - width
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 51
        implicitHeight: 31
        radius: height / 2
        color: control.checked ? Theme.buttonAccent : Theme.alpha(Theme.textSecondary, 0.35)
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.textPrimary
        Behavior on color {
            enabled: !Theme.motion.still
            ColorAnimation { duration: 150 }
        }

        Rectangle {
            objectName: "switchKnob"
            readonly property real inset: 2
            x: control.checked ? parent.width - width - inset : inset
            y: inset
            width: parent.height - 2 * inset
            height: width
            radius: width / 2
            // On the accent, the colour labels on it use (dark on the white theme's white).
            color: control.checked ? Theme.prominentButtonTextColor : "white"
            Behavior on x {
                enabled: !Theme.motion.still
                NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
            }
        }
    }

    contentItem: Column {
        // The texts end a gap before the switch.
        rightPadding: control.indicator.width + control.spacing
        spacing: 4

        Text {
            width: parent.width - parent.rightPadding
            textFormat: Text.PlainText
            text: control.text
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 16
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width - parent.rightPadding
            visible: control.detail.length > 0
            textFormat: Text.PlainText
            text: control.detail
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }

    background: Rectangle {
        color: control.hovered ? Theme.alpha(Theme.textSecondary, 0.06) : "transparent"
    }
}
