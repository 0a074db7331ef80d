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

    topPadding: verticalInset
    bottomPadding: verticalInset
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    opacity: enabled ? 1 : 0.45

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8

            Icon {
                visible: control.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: control.iconName
                color: control.labelColor
                size: Theme.iconPixels(control.iconPointSize)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                color: control.labelColor
                font.family: Theme.roundedFamily
                font.pixelSize: control.labelSize
                font.weight: Font.Bold
            }
        }
    }

    background: Rectangle {
        radius: control.cornerRadius
        color: Theme.alpha(control.tint, control.down ? 0.30 : (control.hovered ? 0.22 : 0.16))
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Theme.buttonAccent : Theme.alpha(control.tint, 0.25)

        // A faint highlight along the top edge gives the surface its glassy look.
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
            height: parent.height / 2
            radius: parent.radius
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.18) }
                GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
            }
        }
    }
}
