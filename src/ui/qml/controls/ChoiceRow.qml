import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// One of a few exclusive choices, a radio mark before its text. As in the
// desktop's own radio groups, only the chosen row is on the Tab path; the
// arrow keys ask the owner for the neighbouring choice through `stepped`.
RadioButton {
    id: control

    signal stepped(int delta)

    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    spacing: 12
    hoverEnabled: true
    focusPolicy: checked ? Qt.StrongFocus : Qt.ClickFocus
    Accessible.name: text
    Accessible.onPressAction: chooseByUser()
    Accessible.onToggleAction: chooseByUser()
    Keys.onUpPressed: stepped(-1)
    Keys.onLeftPressed: stepped(-1)
    Keys.onDownPressed: stepped(1)
    Keys.onRightPressed: stepped(1)

    function chooseByUser() {
        if (!checked) {
            toggle()
            toggled()
        }
    }

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        implicitWidth: 22
        implicitHeight: 22
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: control.checked ? Theme.buttonAccent : Theme.alpha(Theme.textSecondary, 0.6)

        Rectangle {
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 6
            visible: control.checked
            color: Theme.buttonAccent
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        textFormat: Text.PlainText
        text: control.text
        color: Theme.textPrimary
        font.family: Theme.roundedFamily
        font.pixelSize: 15
        font.weight: Font.Medium
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        color: control.hovered ? Theme.alpha(Theme.textSecondary, 0.06) : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.buttonAccent
        radius: 8
    }
}
