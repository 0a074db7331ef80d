import QtQuick
import Korvalo

// The ring before the day starts: the whole circle in the accent, fading to a
// third of it from the top-left to the bottom-right corner.
CountdownRing {
    objectName: "waitingRing"
    implicitWidth: 220 + 16
    implicitHeight: 220 + 16
    rotation: -90
    lineWidth: 16
    trackColor: Theme.cardBackground
    gradientStartColor: Theme.buttonAccent
    gradientEndColor: Theme.alpha(Theme.buttonAccent, 0.3)
    gradientDirection: CountdownRing.TopLeadingToBottomTrailing
    progress: 1
}
