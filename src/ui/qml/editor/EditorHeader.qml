import QtQuick
import Korvalo

// "Скопировать день в…" at the left edge, the app's title, then the settings
// and info buttons at the right edge.
Item {
    id: header

    implicitHeight: 15 + 38 + 20

    // The row between the side insets; the title is centred in what the two
    // buttons and the 8-point gaps beside them leave free.
    readonly property real rowWidth: width - 40

    Text {
        objectName: "appTitle"
        x: 20 + Math.round((header.rowWidth - settingsButton.width - 8 - infoButton.width - 8 - width) / 2)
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

    // The selected day over other days; first in the Tab order, as it is read.
    HeaderButton {
        objectName: "copyDayOpenButton"
        x: 20
        iconName: "doc.on.doc"
        Accessible.name: "Скопировать день в…"
        onClicked: SheetFlags.showingCopyDaySheet = true
    }

    // Declared before the info button: Tab reaches it first, as it is read.
    HeaderButton {
        id: settingsButton
        objectName: "settingsButton"
        x: infoButton.x - 8 - width
        iconName: "gearshape"
        Accessible.name: "Настройки"
        onClicked: ContentView.openSettingsSheet()
    }

    HeaderButton {
        id: infoButton
        objectName: "infoButton"
        x: header.width - 20 - width
        iconName: "info.circle"
        Accessible.name: "О приложении"
        onClicked: ContentView.openInfoSheet()
    }

    // A round 38-point glass button showing one icon.
    component HeaderButton: GlassButton {
        id: button

        y: 15
        width: 38
        height: 38
        padding: 0
        tint: Theme.textSecondary

        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                name: button.iconName
                color: Theme.textPrimary
                size: Theme.iconPixels(Theme.title3Size)
            }
        }
    }
}
