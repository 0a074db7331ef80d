import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// A filled surface in the tint with a centred text label in `labelColor`.
Button {
    id: control

    property color tint: Theme.buttonAccent
    property color labelColor: Theme.prominentButtonTextColor
    property int labelSize: 16
    property real verticalInset: 10

    topPadding: verticalInset
    bottomPadding: verticalInset
    leftPadding: 16
    rightPadding: 16
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // The surface's colour; the disabled look is the tint washed out towards grey.
    readonly property color surfaceColor: !enabled ? Theme.alpha(Theme.textSecondary, 0.35)
                                          : down ? Qt.darker(tint, 1.15) : tint

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        color: control.labelColor
        font.family: Theme.roundedFamily
        font.pixelSize: control.labelSize
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: control.enabled ? 1 : 0.7
    }

    background: Rectangle {
        implicitHeight: 44
        radius: height / 2
        // A slightly lighter top edge gives the filled surface its glassy look.
        gradient: Gradient {
            GradientStop { position: 0; color: control.enabled ? Theme.mix(control.surfaceColor, Qt.rgba(1, 1, 1, 1), 0.12) : control.surfaceColor }
            GradientStop { position: 0.55; color: control.surfaceColor }
        }
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.textPrimary
    }
}
