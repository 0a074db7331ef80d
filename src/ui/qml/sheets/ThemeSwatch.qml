import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// One theme colour: a disc with its soft shadow and outline, and around the
// chosen one a ring. Every value drawn comes from the screen state's swatch.
// A radio button, so a screen reader says which colour is chosen.
RadioButton {
    id: swatch

    // {rawValue, name, color, chosen, ringColor, outlineWidth, shadowOpacity}
    property var theme: ({})
    readonly property bool chosen: theme.chosen === true
    readonly property color discColor: theme.color || "transparent"

    width: 44
    height: 44
    padding: 0
    focusPolicy: Qt.StrongFocus
    // Follows the screen state's choice; a press only asks for it.
    checked: chosen
    indicator: null
    Accessible.name: theme.name || ""
    // Also while no assistive technology is listening (Qt fills it in only then).
    Accessible.checked: chosen
    Accessible.onPressAction: swatch.clicked()
    Keys.onReturnPressed: swatch.clicked()
    Keys.onEnterPressed: swatch.clicked()

    background: Item { }
    contentItem: Item {
        // Shadow: the disc's colour, blurred over 5 points, 3 points lower.
        CircleShadow {
            objectName: "swatchShadow"
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2 + 3
            width: 36 + 10
            height: 36 + 10
            blurRadius: 5
            color: Theme.alpha(swatch.discColor, swatch.theme.shadowOpacity || 0)
        }
        Rectangle {
            objectName: "swatchDisc"
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 18
            color: swatch.discColor
            border.width: swatch.theme.outlineWidth || 0
            border.color: Theme.alpha(Theme.textSecondary, 0.3)
        }
        Rectangle {
            objectName: "swatchRing"
            visible: swatch.chosen
            anchors.centerIn: parent
            // The 2.5 stroke is centred on the 44-point circle.
            width: 44 + 2.5
            height: 44 + 2.5
            radius: width / 2
            color: "transparent"
            border.width: 2.5
            border.color: swatch.theme.ringColor || "transparent"
        }
        Rectangle {
            visible: swatch.visualFocus
            anchors.centerIn: parent
            width: 52
            height: 52
            radius: 26
            color: "transparent"
            border.width: 2
            border.color: Theme.focusRing
        }
    }
}
