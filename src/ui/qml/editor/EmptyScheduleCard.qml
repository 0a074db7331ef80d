import QtQuick
import Korvalo

// Shown in place of the cards while the selected day has no items.
Rectangle {
    objectName: "emptyScheduleCard"
    implicitHeight: column.implicitHeight + 80
    radius: 16
    color: Theme.cardBackground

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 12

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "calendar.badge.plus"
            color: Theme.alpha(Theme.textSecondary, 0.7)
            size: Theme.iconPixels(40)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: "Расписание пусто"
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "Добавьте уроки и перемены кнопками ниже"
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
