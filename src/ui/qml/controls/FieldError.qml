import QtQuick
import Korvalo

// Why what was typed into the field just above was refused, shown right under
// it (the field takes the focus and reads it as its description); nothing
// while `text` is empty.
Text {
    visible: text.length > 0
    leftPadding: 4
    textFormat: Text.PlainText
    color: Theme.dangerText
    font.family: Theme.roundedFamily
    font.pixelSize: 13
    wrapMode: Text.Wrap
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
