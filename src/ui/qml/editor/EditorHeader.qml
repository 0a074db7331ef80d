import QtQuick
import Korvalo

// The app's title centred between the left edge and the info button.
Item {
    id: header

    implicitHeight: 15 + 38 + 20

    // The row between the side insets; the title is centred in what the info
    // button and the 8-point gap beside it leave free.
    readonly property real rowWidth: width - 40

    Text {
        objectName: "appTitle"
        x: 20 + Math.round((header.rowWidth - infoButton.width - 8 - width) / 2)
        y: 15 + Math.round((infoButton.height - height) / 2)
        width: Math.ceil(implicitWidth)
        height: Math.ceil(implicitHeight)
        textFormat: Text.PlainText
        text: "Vantik"
        color: Theme.textPrimary
        font.family: Theme.roundedFamily
        font.pixelSize: 22
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    GlassButton {
        id: infoButton
        objectName: "infoButton"
        x: header.width - 20 - width
        y: 15
        width: 38
        height: 38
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
