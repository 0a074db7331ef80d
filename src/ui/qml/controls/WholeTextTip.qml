import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// Shows the whole of what the texts under it cut short: while the pointer
// rests on them, after a tap on them (until the next), or while `shown` says
// so (keyboard focus in the same card). Nothing shows while nothing is cut.
Item {
    id: tip

    // The whole text, lines apart.
    property string text
    property bool cut: false
    property bool shown: false
    property bool tapped: false
    readonly property bool wanted: cut && (hover.hovered || tapped || shown)

    HoverHandler { id: hover }
    TapHandler { onTapped: tip.tapped = !tip.tapped }

    // The popup is built the first time it is wanted rather than with every
    // card: a popup per card weighed on each screenful of cards, and a card's
    // text reads as cut for a moment before its first layout.
    onWantedChanged: if (wanted) tipLoader.active = true
    Loader {
        id: tipLoader
        active: false
        sourceComponent: ToolTip {
            objectName: "wholeTextTip"
            parent: tip
            visible: tip.wanted
            delay: hover.hovered && !tip.tapped && !tip.shown ? 400 : 0
            x: 0
            y: tip.height + 4
            width: Math.min(implicitWidth, 320)
            contentItem: Text {
                textFormat: Text.PlainText
                text: tip.text
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.standardFamily
                font.pixelSize: 13
            }
            background: Rectangle {
                radius: 8
                color: Theme.cardBackground
                border.width: 1
                border.color: Theme.alpha(Theme.textSecondary, 0.35)
            }
        }
    }
}
