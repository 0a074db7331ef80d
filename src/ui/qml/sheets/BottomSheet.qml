import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Korvalo

// A sheet sliding up from the bottom edge over a dimmed screen, shown while
// `shown` is true. The user dismisses it by swiping it down, tapping outside it
// or pressing Escape; each of these only emits `dismissed`, for the owner to
// clear its flag. It cannot be pulled open from the screen's edge.
Drawer {
    id: sheet

    property bool shown: false
    signal dismissed()

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: parent ? parent.height - 44 : 0
    modal: true
    dim: true
    interactive: true
    dragMargin: 0
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    topPadding: 0

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    // Hiding starts while the flag is still set only when the user dismissed
    // the sheet. (Waiting for `closed` would be too late: a sheet reopened
    // during its exit transition reports that old close after the new open.)
    onAboutToHide: if (shown) dismissed()

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    background: Item {
        // Rounded top corners only: the square lower half hides the bottom ones.
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Theme.cardBackground
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height / 2
            color: Theme.cardBackground
        }
        // The grabber that tells the sheet can be swiped down.
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 6
            width: 36
            height: 5
            radius: 2.5
            color: Theme.alpha(Theme.textSecondary, 0.4)
        }
    }
}
