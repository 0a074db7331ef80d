import QtQuick
import Korvalo

// After the last item: a smiling face and the day's end.
Column {
    objectName: "completedContent"
    spacing: 24

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 140
        height: 140
        radius: 70
        color: Theme.cardBackground

        Icon {
            anchors.centerIn: parent
            name: "face.smiling.fill"
            color: Theme.buttonAccent
            size: Theme.iconPixels(64)
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        textFormat: Text.PlainText
        text: "Уроки завершены! 🎉"
        color: Theme.textPrimary
        font.family: Theme.roundedFamily
        font.pixelSize: 24
        font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        x: 40
        width: parent.width - 80
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: "Все занятия и перемены подошли к концу. Отдыхайте!"
        color: Theme.textSecondary
        font.family: Theme.roundedFamily
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
