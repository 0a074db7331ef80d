import QtQuick
import QtQuick.Layouts
import Korvalo

// The day's first bell: what it is, and the compact picker that sets it.
Rectangle {
    implicitHeight: row.implicitHeight + 40
    radius: 16
    color: Theme.cardBackground

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 20
        spacing: 8

        Column {
            Layout.fillWidth: true
            spacing: 4

            Text {
                width: parent.width
                text: "Первый звонок"
                color: Theme.textPrimary
                font.family: Theme.roundedFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                width: parent.width
                text: "Во сколько начинается первый урок?"
                color: Theme.textSecondary
                font.family: Theme.roundedFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        TimePicker {
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
