import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// One icon choice for a new lesson. The chosen tile is filled with the accent
// and its icon drawn in the background colour; the others carry a thin border.
// A radio button, so a screen reader says which icon is chosen. As in the
// settings' radio groups only `tabStop` is on the Tab path; the arrow keys
// ask the owner for the neighbouring tile through `stepped`.
RadioButton {
    id: tile

    property string iconName
    // What the icon shows, in words ("Книга").
    property string spokenName
    property bool chosen: false
    property bool tabStop: chosen
    signal stepped(int delta)

    width: 48
    height: 48
    padding: 0
    focusPolicy: tabStop ? Qt.StrongFocus : Qt.ClickFocus
    // Follows the screen state's choice; a press only asks for it.
    checked: chosen
    indicator: null
    Accessible.name: spokenName
    // Also while no assistive technology is listening (Qt fills it in only then).
    Accessible.checked: chosen
    Accessible.onPressAction: tile.clicked()
    Keys.onReturnPressed: tile.clicked()
    Keys.onEnterPressed: tile.clicked()
    Keys.onUpPressed: stepped(-1)
    Keys.onLeftPressed: stepped(-1)
    Keys.onDownPressed: stepped(1)
    Keys.onRightPressed: stepped(1)

    background: Rectangle {
        radius: 10
        color: tile.chosen ? Theme.buttonAccent : Theme.background
        border.width: tile.visualFocus ? 2 : 1
        border.color: tile.visualFocus ? Theme.focusRing
                    : Theme.alpha(Theme.textSecondary, tile.chosen ? 0 : 0.3)
    }
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: tile.iconName
            color: tile.chosen ? Theme.background : Theme.textPrimary
            size: Theme.iconPixels(Theme.title2Size)
        }
    }
}
