import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// The scrolling day: its settings above, one card per item of the selected day
// 10 points apart, the add buttons below. Only the cards in view (and a screen
// or so around it) exist, so a day of any length starts, scrolls and closes as
// quickly as a short one.
//
// Cards are keyed by item: after a move or a delete the cards slide to their
// new places with the animation of the command that made the change; a change
// that carries no animation (a new item, another day) just appears.
ListView {
    id: list
    objectName: "scheduleList"

    // The animation of the change being laid out. The model announces a change
    // while the command runs; the view lays it out right after, so the kind is
    // caught when the change is announced.
    property string changeKind: "none"
    readonly property bool animateChange: changeKind === "default"

    // The bottom panel covers this much of the list's lower end.
    property real coveredBelow: 150

    // Cards and settings sit in a centred column no wider than the theme's
    // content width.
    readonly property real columnWidth: Math.min(width, Theme.contentMaxWidth)
    readonly property real columnX: Math.round((width - columnWidth) / 2)

    clip: true
    spacing: 10
    // Cards wholly under the opaque panel are not drawn, so they are not made
    // for the first frame either; the buffer made after it reaches as far
    // below as before.
    displayMarginEnd: -coveredBelow
    cacheBuffer: 320 + coveredBelow
    boundsBehavior: Flickable.StopAtBounds
    // The cards' own controls take the arrow keys; the list has no current card.
    keyNavigationEnabled: false
    currentIndex: -1
    ScrollBar.vertical: ScrollBar { }

    model: ContentView.items

    // The header's columns settle their height only after the list has placed
    // itself, and a taller header starts further up: a list resting at its top
    // follows it there, rather than opening past the day's settings.
    property bool restsAtTop: true
    onContentYChanged: restsAtTop = contentY <= originY + 0.5
    onOriginYChanged: if (restsAtTop) contentY = originY

    // The header, the cards and the footer read the list by its id from the
    // document they are written in. Qt 6.4 builds no header or footer from a
    // bound component, so they stay unbound, which the linter cannot follow.
    // qmllint disable unqualified
    header: Column {
        x: list.columnX
        width: list.columnWidth
        topPadding: 10
        bottomPadding: 10
        spacing: 25
        Component.onCompleted: tabOrder.apply()

        // The day's settings.
        Column {
            width: parent.width
            spacing: 10

            SectionCaption {
                x: 20
                text: "НАСТРОЙКИ ДНЯ"
            }
            FirstBellCard {
                id: firstBell
                x: 16
                width: parent.width - 32
            }
            TodayChanges {
                x: 16
                width: parent.width - 32
                focusWhenHidden: firstBell.picker
            }
        }

        SectionCaption {
            x: 20
            text: "РАСПИСАНИЕ"
        }
    }

    delegate: ScheduleCard {
        x: list.columnX + 16
        width: list.columnWidth - 32
        Component.onCompleted: tabOrder.apply()
        onIndexChanged: tabOrder.apply()
    }

    // The note shown in place of the cards while there are none, and the add
    // buttons, with room under them for the panel resting over the list's end
    // and its shadow: scrolled to the end, the panel covers none of them.
    footer: Column {
        x: list.columnX
        width: list.columnWidth
        topPadding: ContentView.hasItems ? 25 : 0
        bottomPadding: list.coveredBelow + 20
        spacing: 25
        Component.onCompleted: tabOrder.apply()

        Loader {
            x: 16
            width: parent.width - 32
            active: !ContentView.hasItems
            visible: active
            sourceComponent: EmptyScheduleCard { }
        }
        AddButtonsRow {
            id: addButtons
            x: 16
            width: parent.width - 32
        }
        Binding {
            target: list
            property: "addLessonButton"
            value: addButtons.lessonButton
        }
    }
    // qmllint enable unqualified

    // The add-lesson button under the cards: where focus goes when no card is
    // left. The footer hands it over while it exists.
    property Item addLessonButton: null

    // Puts keyboard focus on the control `name` of the card now at `index`, or
    // on the add-lesson button when there is no such card. Called right after a
    // move or a delete: the control the pupil pressed went away with its card,
    // or was disabled as its card reached an end of the day, and focus with it.
    function focusCard(index, name) {
        forceLayout()
        if (index < 0 || index >= count) {
            if (addLessonButton)
                addLessonButton.forceActiveFocus(Qt.TabFocusReason)
            return
        }
        let card = itemAtIndex(index)
        if (!card) {
            positionViewAtIndex(index, ListView.Contain)
            card = itemAtIndex(index)
        }
        const control = card ? (card as ScheduleCard).focusableControl(name) : null
        if (control)
            control.forceActiveFocus(Qt.TabFocusReason)
    }

    TabOrder {
        id: tabOrder
        container: list.contentItem
        first: list.headerItem
        last: list.footerItem
    }

    // How much of the list the control that takes keyboard focus keeps in view
    // on either side: enough to reach into the next card, as a card is made
    // only once it scrolls into view and Tab goes only to cards that exist.
    readonly property real revealRoom: 130

    // Keeps the control that takes keyboard focus in view, clear of the panel,
    // with room to either side.
    function reveal(item) {
        let ancestor = item
        while (ancestor && ancestor !== contentItem)
            ancestor = ancestor.parent
        if (!ancestor)
            return
        const top = item.mapToItem(contentItem, 0, 0).y
        const bottom = top + item.height
        if (top < contentY + revealRoom)
            contentY = Math.max(originY, top - revealRoom)
        else if (bottom > contentY + height - coveredBelow - revealRoom)
            contentY = Math.min(originY + contentHeight - height, bottom - height + coveredBelow + revealRoom)
    }

    Connections {
        target: ContentView.items
        function onRowsInserted() { list.changeKind = Theme.motion.current.kind }
        function onRowsRemoved() { list.changeKind = Theme.motion.current.kind }
        function onRowsMoved() { list.changeKind = Theme.motion.current.kind }
        function onModelReset() { list.changeKind = Theme.motion.current.kind }
    }

    // Cards slide to their new places; one left half-faded by an interrupted
    // fade-in is brought back to full.
    component Slide: Transition {
        enabled: list.animateChange // qmllint disable unqualified
        NumberAnimation {
            properties: "y"
            duration: Theme.motion.defaultDuration
            easing.type: Theme.motion.defaultEasing
        }
        NumberAnimation {
            property: "opacity"
            to: 1
            duration: Theme.motion.defaultDuration
        }
    }
    move: Slide { }
    moveDisplaced: Slide { }
    addDisplaced: Slide { }
    removeDisplaced: Slide { }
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
