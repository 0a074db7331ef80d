import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// A row of a settings group that does something when pressed: its text, an
// optional line under it. Enter, Return and Space activate it, as
// does the accessibility press action.
Button {
    id: control

    property string detail

    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: detail
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    opacity: enabled ? 1 : 0.45

    contentItem: Column {
        spacing: 2
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: control.text
            color: Theme.accentText
            font.family: Theme.roundedFamily
            font.pixelSize: 15
            font.weight: Font.Medium
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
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
        color: control.down ? Theme.alpha(Theme.textSecondary, 0.12)
             : control.hovered ? Theme.alpha(Theme.textSecondary, 0.06) : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.buttonAccent
        radius: 8
    }
}
