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
        id: fill
        implicitHeight: 44
        radius: height / 2
        // The disabled look: the tint washed out towards grey.
        readonly property color base: !control.enabled ? Theme.alpha(Theme.textSecondary, 0.35)
                                    : control.down ? Qt.darker(control.tint, 1.15) : control.tint
        // A slightly lighter top edge gives the filled surface its glassy look.
        gradient: Gradient {
            GradientStop { position: 0; color: control.enabled ? Theme.mix(fill.base, Qt.rgba(1, 1, 1, 1), 0.12) : fill.base }
            GradientStop { position: 0.55; color: fill.base }
        }
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.textPrimary
    }
}
