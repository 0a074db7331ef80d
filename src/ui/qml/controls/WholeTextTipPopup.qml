import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// The tip of a WholeTextTip: the whole text under the texts it covers. A file
// of its own, loaded when first wanted: no card's first frame compiles it.
ToolTip {
    id: popup
    objectName: "wholeTextTip"

    // The WholeTextTip showing it.
    required property WholeTextTip tip

    parent: tip
    visible: tip.wanted
    delay: tip.hovered && !tip.tapped && !tip.shown ? 400 : 0
    x: 0
    y: tip.height + 4
    width: Math.min(implicitWidth, 320)
    contentItem: Text {
        textFormat: Text.PlainText
        text: popup.tip.text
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
