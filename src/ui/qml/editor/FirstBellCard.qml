import QtQuick
import Korvalo

// The day's first bell: what it is, and the compact picker that sets it;
// with the times on the cards, also where the day ends ("Конец в 13:05").
Rectangle {
    id: card

    readonly property alias picker: picker

    implicitHeight: Math.max(texts.height, picker.height) + 40
    radius: 16
    color: Theme.cardBackground

    // The texts take the width the picker and the 8-point gap leave; both sit
    // centred in the card's height inside its 20-point insets.
    Column {
        id: texts
        objectName: "firstBellTexts"
        x: 20
        y: 20 + Math.round((card.height - 40 - height) / 2)
        width: picker.x - 8 - x
        height: Math.ceil(implicitHeight)
        spacing: 4

        Text {
            width: parent.width
            textFormat: Text.PlainText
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
            textFormat: Text.PlainText
            text: "Во сколько начинается первый урок?"
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "dayEnd"
            width: parent.width
            visible: text.length > 0
            textFormat: Text.PlainText
            text: ContentView.dayEndText
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    TimePicker {
        id: picker
        // Whole pixels wide and high, so the time stays sharp.
        x: card.width - 20 - width
        y: 20 + Math.round((card.height - 40 - height) / 2)
        width: Math.ceil(implicitWidth)
        height: Math.ceil(implicitHeight)
    }
}
