import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Korvalo

// A sheet sliding up from the bottom edge over a dimmed screen, shown while
// `shown` is true. The user dismisses it by swiping it down, tapping outside it
// or pressing Escape; each of these only emits `dismissed`, for the owner to
// clear its flag. It cannot be pulled open from the screen's edge. Once closed,
// the keyboard focus goes back where it was before it opened.
Drawer {
    id: sheet

    property bool shown: false
    // The sheet's name, as a screen reader announces the dialog.
    property string title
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
    // The style's own slide in and out; with motion still it takes no time.
    // (The slide is what moves the sheet: it must run, however short.)
    enter: Transition {
        SmoothedAnimation { velocity: 5; duration: Theme.motion.still ? 0 : -1 }
    }
    exit: Transition {
        SmoothedAnimation { velocity: 5; duration: Theme.motion.still ? 0 : -1 }
    }
    padding: 0
    topPadding: 0
    // Above the editor's column width the sheet spans the window and its
    // content keeps to the same centred column, so a control stays beside
    // its label instead of at the far edge.
    readonly property real columnInset: Math.max(0, Math.round((width - Theme.contentMaxWidth) / 2))
    leftPadding: columnInset
    rightPadding: columnInset

    onShownChanged: shown ? open() : close()
    Component.onCompleted: {
        // Accessible cannot be attached to a Drawer: its own item is the dialog.
        contentItem.parent.Accessible.name = Qt.binding(() => sheet.title)
        if (shown)
            open()
    }
    // Hiding starts while the flag is still set only when the user dismissed
    // the sheet. (Waiting for `closed` would be too late: a sheet reopened
    // during its exit transition reports that old close after the new open.)
    onAboutToHide: if (shown) dismissed()

    // Where the focus goes inside on every opening; left alone when null.
    property Item firstFocus: null

    // The control that had the keyboard focus when the sheet opened (the
    // button that opened it) has it back once the sheet is gone, so keyboard
    // and screen-reader users go on where they were; reached by the keyboard,
    // it shows its focus frame again.
    property Item returnFocusTo: null
    property int returnFocusReason: Qt.PopupFocusReason
    // Takes the focus on closing when nothing had it before the sheet opened
    // (a sheet opened by a shortcut or at start-up), so the next Tab does not
    // restart from the top of the screen.
    property Item fallbackFocus: null

    onAboutToShow: {
        const window = parent ? parent.Window.window : null
        // The window's own root item holds the focus when no control has it.
        const focused = window && window.activeFocusItem !== window.contentItem ? window.activeFocusItem : null
        // Reopened during its exit transition, the focus is still inside: the
        // control to go back to stays the one from before.
        if (!within(focused)) {
            returnFocusTo = focused
            returnFocusReason = focused && focused.visualFocus === true ? Qt.TabFocusReason : Qt.PopupFocusReason
        }
        // The sheet's focus scope hands the focus to it as the sheet takes it.
        if (firstFocus)
            firstFocus.focus = true
    }
    // Opened from the keyboard, the first control shows its focus frame too.
    onOpened: {
        if (!firstFocus || !firstFocus.activeFocus || returnFocusReason !== Qt.TabFocusReason)
            return
        // Controls and the text editors draw their frame from the reason they
        // took the focus for; other items have none.
        const control = firstFocus as T.Control
        const field = firstFocus as T.TextField
        const area = firstFocus as T.TextArea
        if (control)
            control.focusReason = Qt.TabFocusReason
        else if (field)
            field.focusReason = Qt.TabFocusReason
        else if (area)
            area.focusReason = Qt.TabFocusReason
    }
    onClosed: {
        if (shown)
            return // the close of an exit transition cut short by a new opening
        const opener = returnFocusTo
        returnFocusTo = null
        const target = opener && opener.visible && opener.enabled ? opener : fallbackFocus
        if (target)
            target.forceActiveFocus(target === opener ? returnFocusReason : Qt.OtherFocusReason)
    }

    function within(item) {
        for (let a = item; a; a = a.parent) {
            if (a === contentItem.parent)
                return true
        }
        return false
    }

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
