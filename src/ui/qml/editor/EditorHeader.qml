import QtQuick
import QtQuick.Layouts
import Korvalo

// The app's title centred between the left edge and the info button.
Item {
    implicitHeight: 15 + 38 + 20

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 15
        anchors.bottomMargin: 20
        spacing: 8

        Item { Layout.fillWidth: true }

        Text {
            text: "Vantik"
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 22
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Item { Layout.fillWidth: true }

        GlassButton {
            id: infoButton
            objectName: "infoButton"
            Layout.preferredWidth: 38
            Layout.preferredHeight: 38
            padding: 0
            tint: Theme.textSecondary
            Accessible.name: "О приложении"
            onClicked: ContentView.openInfoSheet()

            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    name: "info.circle"
                    color: Theme.textPrimary
                    size: Theme.iconPixels(Theme.title3Size)
                }
            }
        }
    }
}
