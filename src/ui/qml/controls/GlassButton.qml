import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// A translucent rounded surface that takes its tint, labelled with an optional
// icon and the text (or any contentItem given instead). Enter, Return and Space
// activate it, as does the accessibility press action.
Button {
    id: control

    property color tint: Theme.textSecondary
    property real cornerRadius: height / 2
    property color labelColor: Theme.textPrimary
    property int labelSize: 15
    property string iconName
    property int iconPointSize: 14
    property real verticalInset: 10
    // The width the label needs at its full size, icon and padding included.
    readonly property real fullLabelWidth: Math.ceil(leftPadding + rightPadding + fullWidth.width + iconRoom)
    // What the icon takes beside the text, the gap included; none without one.
    readonly property real iconRoom: iconName.length > 0 ? Theme.iconPixels(iconPointSize) + 6 : 0
    // The surface's tint grows stronger under the pointer and while pressed.
    readonly property real surfaceStrength: down ? 0.30 : (hovered ? 0.22 : 0.16)

    // The label's text at its full size. It lives on the button, not in the
    // label, so that the deferred label and surface keep no ids.
    TextMetrics {
        id: fullWidth
        text: control.text
        font.family: Theme.roundedFamily
        font.pixelSize: control.labelSize
        font.weight: Font.Bold
    }

    topPadding: verticalInset
    bottomPadding: verticalInset
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    opacity: enabled ? 1 : 0.45

    contentItem: Item {
        // The row's own size, which leaves out a part with no width (no text).
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight

        Row {
            anchors.centerIn: parent
            spacing: 6

            Icon {
                visible: control.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: control.iconName
                color: control.labelColor
                size: Theme.iconPixels(control.iconPointSize)
            }
            Text {
                // A label wider than the button shrinks to fit rather than
                // running over the edge (narrow windows, long words).
                readonly property real room: control.availableWidth - control.iconRoom
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(fullWidth.width, room)
                height: fullWidth.height
                textFormat: Text.PlainText
                text: control.text
                color: control.labelColor
                font: fullWidth.font
                // Only then: fitting lays the label out at size after size,
                // also while the button's width is not known yet.
                fontSizeMode: room > 0 && room < fullWidth.width ? Text.HorizontalFit : Text.FixedSize
                minimumPixelSize: 10
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    background: Rectangle {
        radius: control.cornerRadius
        // Translucent tint, a touch lighter along the top edge.
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.alpha(control.tint, control.surfaceStrength + 0.06) }
            GradientStop { position: 0.6; color: Theme.alpha(control.tint, control.surfaceStrength) }
        }
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Theme.focusRing : Theme.alpha(control.tint, 0.25)
    }
}
