import QtQuick
import Korvalo

// The notice after an edit of the week: what was done ("Удалено: Алгебра")
// and "Вернуть", which takes it back. It stays `showFor` milliseconds, and on
// while the keyboard focus is in it; an undo or redo by any other way ends it,
// as it no longer says what Вернуть would do. A screen reader announces it as
// an alert. It rests above the bottom panel and never covers its buttons.
Rectangle {
    id: notice
    objectName: "undoNotice"

    // What the latest edit did; empty while no notice is shown.
    property string words: ""
    property int showFor: 8000
    // The timer that ends the notice, for tests to fire without waiting.
    readonly property alias hideTimer: hideTimer
    readonly property alias undoButton: undoButton
    // "Вернуть" took the edit back; `position`: the card it changed (see
    // ContentView.undo), for the editor to put the focus on.
    signal undone(int position)

    visible: words.length > 0
    implicitHeight: Math.max(label.implicitHeight, undoButton.implicitHeight) + 16
    radius: 14
    color: Theme.cardBackground
    border.width: 1
    border.color: Theme.alpha(Theme.textSecondary, 0.3)

    Connections {
        target: ContentView
        function onUndoChanged() { notice.words = "" }
        function onEdited(words) {
            notice.words = words
            hideTimer.restart()
        }
    }

    Timer {
        id: hideTimer
        interval: notice.showFor
        // While the pupil is on "Вернуть", it does not go away under them.
        running: notice.visible && !undoButton.activeFocus
        onTriggered: notice.words = ""
    }

    Text {
        id: label
        objectName: "undoNoticeText"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: undoButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: notice.words
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        color: Theme.textPrimary
        font.family: Theme.roundedFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    GlassButton {
        id: undoButton
        objectName: "undoButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: "Вернуть"
        tint: Theme.buttonAccent
        labelColor: Theme.textPrimary
        Accessible.description: notice.words
        onClicked: notice.undone(ContentView.undo())
    }
}
