import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// A single-line field on the screen's background with a thin rounded border.
// `label` is the caption shown above it, which also names it for assistive
// technology.
TextField {
    id: field

    property string label
    // Why what it holds was refused ("" while nothing is): read with the field
    // and marked on its border; the text itself shows beside it (FieldError).
    property string error

    color: Theme.textPrimary
    placeholderTextColor: Theme.textSecondary
    selectionColor: Theme.alpha(Theme.buttonAccent, 0.5)
    selectedTextColor: Theme.textPrimary
    font.family: Theme.roundedFamily
    font.pixelSize: Theme.bodySize
    padding: 16
    leftPadding: 16
    rightPadding: 16
    Accessible.name: label
    Accessible.description: error.length > 0 ? error : placeholderText

    background: Rectangle {
        implicitHeight: 52
        radius: 10
        color: Theme.background
        border.width: field.activeFocus || field.error.length > 0 ? 2 : 1
        border.color: field.activeFocus ? Theme.focusRing
                    : field.error.length > 0 ? Theme.dangerText : Theme.alpha(Theme.textSecondary, 0.3)
    }
}
