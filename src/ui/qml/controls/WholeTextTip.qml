import QtQuick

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
    readonly property bool hovered: hover.hovered
    readonly property bool wanted: cut && (hovered || tapped || shown)

    HoverHandler { id: hover }
    TapHandler { onTapped: tip.tapped = !tip.tapped }

    // The popup is built the first time it is wanted rather than with every
    // card: a popup per card weighed on each screenful of cards, and a card's
    // text reads as cut for a moment before its first layout.
    onWantedChanged: if (wanted && !tipLoader.item) tipLoader.setSource("WholeTextTipPopup.qml", { tip: tip })
    Loader {
        id: tipLoader
    }
}
