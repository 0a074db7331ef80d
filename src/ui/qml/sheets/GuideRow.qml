import QtQuick
import QtQuick.Layouts
import Korvalo

// One short explanation in the about sheet: an accent icon beside a title and
// a description that wraps onto as many lines as it needs.
RowLayout {
    id: row

    property string iconName
    property string title
    property string description

    spacing: 16

    Item {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 8
        Layout.preferredWidth: 32
        Layout.preferredHeight: icon.height

        Icon {
            id: icon
            anchors.horizontalCenter: parent.horizontalCenter
            name: row.iconName
            color: Theme.buttonAccent
            size: Theme.iconPixels(Theme.title2Size)
        }
    }

    Column {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 4

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: row.title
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
            textFormat: Text.PlainText
            text: row.description
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
