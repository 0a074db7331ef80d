import QtQuick
import Korvalo

// One card per item of the selected day, 10 points apart; the editor scrolls,
// not the list. Cards are keyed by item: after a move or a delete the cards
// slide to their new places with the animation of the command that made the
// change; a change that carries no animation (a new item, another day) just
// appears.
Column {
    id: list
    objectName: "scheduleList"

    readonly property int count: cards.count
    function itemAtIndex(index) { return cards.itemAt(index) }

    // The animation of the change being laid out. The model announces a change
    // while the command runs; the column lays it out right after, so the kind
    // is caught when the change is announced.
    property string changeKind: "none"
    readonly property bool animateChange: changeKind === "default"

    spacing: 10

    Repeater {
        id: cards
        model: ContentView.items

        ScheduleCard {
            x: 16
            width: list.width - 32
        }
    }

    Connections {
        target: ContentView.items
        function onRowsInserted() { list.changeKind = ContentView.animation.kind }
        function onRowsRemoved() { list.changeKind = ContentView.animation.kind }
        function onRowsMoved() { list.changeKind = ContentView.animation.kind }
        function onModelReset() { list.changeKind = ContentView.animation.kind }
    }

    move: Transition {
        enabled: list.animateChange
        NumberAnimation {
            properties: "y"
            duration: Theme.motion.defaultDuration
            easing.type: Theme.motion.defaultEasing
        }
    }
    add: Transition {
        enabled: list.animateChange
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.motion.defaultDuration
            easing.type: Theme.motion.defaultEasing
        }
    }
}
