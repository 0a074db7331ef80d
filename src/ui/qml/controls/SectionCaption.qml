import QtQuick
import Korvalo

// A small capital caption above a section or a form field.
Text {
    property bool rounded: true

    color: Theme.textSecondary
    font.family: rounded ? Theme.roundedFamily : Theme.standardFamily
    font.pixelSize: 12
    textFormat: Text.PlainText
    font.weight: Font.Bold
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
