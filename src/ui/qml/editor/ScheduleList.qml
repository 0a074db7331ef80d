import QtQuick
import Korvalo

// One card per item of the selected day, 10 points apart. The list grows to
// show every card (the editor scrolls, not the list). Cards are keyed by item:
// a move or delete slides the cards with the animation of the command that made
// it; a change that carries no animation (a new item, another day) just appears.
ListView {
    id: list
    objectName: "scheduleList"

    // The animation of the change the list is about to lay out. The model
    // announces a change while the command runs; the list lays it out later, so
    // the kind is caught when the change is announced.
    property string changeKind: "none"
    readonly property bool animateChange: changeKind === "default"

    height: contentHeight
    interactive: false
    spacing: 10
    cacheBuffer: 100000
    model: ContentView.items
    boundsBehavior: Flickable.StopAtBounds

    delegate: ScheduleCard {
        x: 16
        width: ListView.view.width - 32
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
        NumberAnimation { properties: "y"; duration: Motion.defaultDuration; easing.type: Motion.defaultEasing }
    }
    moveDisplaced: Transition {
        enabled: list.animateChange
        NumberAnimation { properties: "y"; duration: Motion.defaultDuration; easing.type: Motion.defaultEasing }
    }
    remove: Transition {
        enabled: list.animateChange
        NumberAnimation { property: "opacity"; to: 0; duration: Motion.defaultDuration; easing.type: Motion.defaultEasing }
    }
    removeDisplaced: Transition {
        enabled: list.animateChange
        NumberAnimation { properties: "y"; duration: Motion.defaultDuration; easing.type: Motion.defaultEasing }
    }
    add: Transition {
        enabled: list.animateChange
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.defaultDuration; easing.type: Motion.defaultEasing }
    }
    addDisplaced: Transition {
        enabled: list.animateChange
        NumberAnimation { properties: "y"; duration: Motion.defaultDuration; easing.type: Motion.defaultEasing }
    }
}
