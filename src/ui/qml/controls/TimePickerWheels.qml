import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Korvalo

// The first-bell picker's hour and minute wheels, in a popup under the picker,
// and below them a field that takes a typed time ("0800", "8:00") on Enter.
// The screen state judges the typed text: a time that does not exist is
// refused in place with its reason, and the first bell stays as it was.
// A file of its own, loaded on the first opening: the window's first frame
// neither builds nor compiles the wheels.
Popup {
    id: popup
    objectName: "firstBellPopup"

    // The picker that opened the wheels: placed under it, focus back to it.
    required property Item picker
    // In the window's overlay rather than in the editor, which is out
    // of reach while the wheels are open.
    parent: T.Overlay.overlay

    // Opens under the picker, right-aligned with it, kept inside the
    // window; placed at each opening, wherever the day has scrolled to.
    function place() {
        const corner = picker.mapToItem(T.Overlay.overlay, picker.width, picker.height)
        x = corner.x - width
        y = corner.y + 6
    }
    padding: 12
    margins: 8
    // A dialog like the sheets: nothing behind it is reachable, but a
    // press outside still closes it, without a dimmed backdrop.
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    property bool syncing: false
    // Why the typed time was refused; empty while there is nothing to say.
    property string typingProblem: ""
    // What was typed on the closed picker, for the field once shown.
    property string typedAtOpening: ""

    // Opens the wheels; with `typed` (a digit typed on the picker) the field
    // takes the focus and goes on from it.
    function openTyping(typed) {
        typedAtOpening = typed
        open()
    }

    // The field's Enter: taken and closed, or refused with the reason.
    function takeTyped() {
        const problem = ContentView.typeFirstBellTime(typedField.text)
        typingProblem = problem
        if (problem === "")
            close()
        else
            typedField.selectAll()
    }

    // A digit typed on a wheel starts the typed time in the field.
    function typeFromWheel(event) {
        if (!/^[0-9]$/.test(event.text))
            return
        event.accepted = true
        typedField.text = event.text
        typingProblem = ""
        typedField.forceActiveFocus(Qt.TabFocusReason)
    }

    function syncFromState() {
        syncing = true
        hours.currentIndex = ContentView.firstBellHour
        minutes.currentIndex = ContentView.firstBellMinute
        syncing = false
    }
    // Only the user's turns of the open wheels are changes: the wheels also
    // settle by themselves while the window is built, and that must not
    // rewrite the stored first bell.
    function commit() {
        if (syncing || !opened)
            return
        if (hours.currentIndex !== ContentView.firstBellHour
                || minutes.currentIndex !== ContentView.firstBellMinute)
            ContentView.setFirstBellTime(hours.currentIndex, minutes.currentIndex)
    }

    onAboutToShow: {
        place()
        syncFromState()
        typedField.text = typedAtOpening
        typingProblem = ""
        SheetFlags.showingTimePicker = true
    }
    // The popup's own item is the dialog a screen reader meets.
    Component.onCompleted: contentItem.parent.Accessible.name = "Первый звонок"
    onOpened: {
        // A wheel turned while hidden keeps its old position on screen:
        // put the chosen numbers in the middle band once they are shown.
        hours.positionViewAtIndex(hours.currentIndex, Tumbler.Center)
        minutes.positionViewAtIndex(minutes.currentIndex, Tumbler.Center)
        if (typedAtOpening !== "") {
            typedAtOpening = ""
            typedField.forceActiveFocus(Qt.TabFocusReason)
            typedField.cursorPosition = typedField.length
        } else {
            hours.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    // However it closes, focus goes back to the picker that opened it.
    onClosed: {
        SheetFlags.showingTimePicker = false
        picker.forceActiveFocus(Qt.OtherFocusReason)
    }

    background: Rectangle {
        radius: 14
        color: Theme.cardBackground
        border.width: 1
        border.color: Theme.alpha(Theme.textSecondary, 0.25)
    }

    // The wheels name each other, which builds them with the popup rather than
    // deferred; the popup itself is built only when first opened, so deferring
    // gains nothing here.
    contentItem: Column { // qmllint disable deferred-property-id
        spacing: 8

        Row {
            id: wheelsRow
            spacing: 4

            // The wheel as a screen reader meets it: a spin box with the
            // wheel's number as its value. (Qt 6.4 gives a Tumbler no role of
            // its own and no value.)
            FocusScope {
                width: hours.width
                height: hours.height
                readonly property int value: hours.currentIndex
                readonly property int minimumValue: 0
                readonly property int maximumValue: hours.count - 1
                Accessible.role: Accessible.SpinBox
                Accessible.name: "Часы"
                Accessible.description: ContentView.firstBellText
                Accessible.onIncreaseAction: hours.currentIndex = (hours.currentIndex + 1) % hours.count
                Accessible.onDecreaseAction: hours.currentIndex = (hours.currentIndex + hours.count - 1) % hours.count

                Tumbler {
                    id: hours
                    objectName: "hourTumbler"
                    model: 24
                    width: 64
                    height: 170
                    visibleItemCount: 5
                    focusPolicy: Qt.StrongFocus
                    delegate: wheelText
                    // Heard through the wheel around it.
                    Accessible.ignored: true
                    onCurrentIndexChanged: if (!moving) popup.commit()
                    onMovingChanged: if (!moving) popup.commit()
                    Keys.onPressed: event => popup.typeFromWheel(event)
                    Keys.onUpPressed: currentIndex = (currentIndex + count - 1) % count
                    Keys.onDownPressed: currentIndex = (currentIndex + 1) % count
                    // Enter or Space takes the time shown and closes the wheels.
                    Keys.onReturnPressed: popup.close()
                    Keys.onEnterPressed: popup.close()
                    Keys.onSpacePressed: popup.close()

                    WheelBand { wheel: hours }
                    WheelMouse { wheel: hours }
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: ":"
                color: Theme.textPrimary
                font.family: Theme.roundedFamily
                font.pixelSize: 22
                font.weight: Font.Bold
            }

            // The wheel as a screen reader meets it: a spin box with the
            // wheel's number as its value. (Qt 6.4 gives a Tumbler no role of
            // its own and no value.)
            FocusScope {
                width: minutes.width
                height: minutes.height
                readonly property int value: minutes.currentIndex
                readonly property int minimumValue: 0
                readonly property int maximumValue: minutes.count - 1
                Accessible.role: Accessible.SpinBox
                Accessible.name: "Минуты"
                Accessible.description: ContentView.firstBellText
                Accessible.onIncreaseAction: minutes.currentIndex = (minutes.currentIndex + 1) % minutes.count
                Accessible.onDecreaseAction: minutes.currentIndex = (minutes.currentIndex + minutes.count - 1) % minutes.count

                Tumbler {
                    id: minutes
                    objectName: "minuteTumbler"
                    model: 60
                    width: 64
                    height: 170
                    visibleItemCount: 5
                    focusPolicy: Qt.StrongFocus
                    delegate: wheelText
                    // Heard through the wheel around it.
                    Accessible.ignored: true
                    onCurrentIndexChanged: if (!moving) popup.commit()
                    onMovingChanged: if (!moving) popup.commit()
                    Keys.onPressed: event => popup.typeFromWheel(event)
                    Keys.onUpPressed: currentIndex = (currentIndex + count - 1) % count
                    Keys.onDownPressed: currentIndex = (currentIndex + 1) % count
                    // Enter or Space takes the time shown and closes the wheels.
                    Keys.onReturnPressed: popup.close()
                    Keys.onEnterPressed: popup.close()
                    Keys.onSpacePressed: popup.close()

                    WheelBand { wheel: minutes }
                    WheelMouse { wheel: minutes }
                }
            }
        }

        // The time typed instead of turned: taken on Enter, checked by the
        // screen state.
        TextField {
            id: typedField
            objectName: "firstBellField"
            width: wheelsRow.width
            color: Theme.textPrimary
            placeholderText: "08:00"
            placeholderTextColor: Theme.alpha(Theme.textSecondary, 0.8)
            selectionColor: Theme.alpha(Theme.buttonAccent, 0.5)
            selectedTextColor: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: Theme.bodySize
            horizontalAlignment: TextInput.AlignHCenter
            inputMethodHints: Qt.ImhPreferNumbers
            maximumLength: 8
            Accessible.name: "Ввести время"
            Accessible.description: popup.typingProblem !== "" ? popup.typingProblem : "Например, 0800 или 8:00"
            onTextEdited: popup.typingProblem = ""
            onAccepted: popup.takeTyped()

            background: Rectangle {
                implicitHeight: 40
                radius: 8
                color: Theme.background
                border.width: typedField.activeFocus || popup.typingProblem !== "" ? 2 : 1
                border.color: popup.typingProblem !== "" ? Theme.trashRed
                            : typedField.activeFocus ? Theme.focusRing : Theme.alpha(Theme.textSecondary, 0.3)
            }
        }

        // Why the typed time was refused, beside the field, read out as it appears.
        Text {
            objectName: "firstBellProblem"
            width: wheelsRow.width
            visible: popup.typingProblem !== ""
            textFormat: Text.PlainText
            text: popup.typingProblem
            color: Theme.trashRed
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    // The band behind a wheel's chosen number; the focused wheel gets a solid
    // ring as well, marked as clearly as any other control.
    component WheelBand: Rectangle {
        required property Tumbler wheel
        z: -1
        anchors.centerIn: parent
        width: parent.width
        height: parent.height / wheel.visibleItemCount
        radius: 8
        color: Theme.alpha(Theme.buttonAccent, wheel.activeFocus ? 0.28 : 0.16)
        border.width: wheel.activeFocus ? 2 : 0
        border.color: Theme.focusRing
    }

    // The mouse wheel on a wheel: one number per notch, up to the smaller
    // numbers as the Up key goes (a touchpad's small steps add up). (Qt 6.4's
    // Tumbler takes wheel events but does not turn on them.)
    component WheelMouse: Item {
        required property Tumbler wheel
        anchors.fill: parent

        function turn(rows) {
            const count = wheel.count
            wheel.currentIndex = ((wheel.currentIndex + rows) % count + count) % count
        }

        WheelHandler {
            property real pending: 0
            onWheel: event => {
                pending += event.angleDelta.y
                const notches = Math.trunc(pending / 120)
                pending -= notches * 120
                if (notches !== 0)
                    parent.turn(-notches)
            }
        }
    }

    Component {
        id: wheelText
        Text {
            required property int index
            textFormat: Text.PlainText
            text: (index < 10 ? "0" : "") + index
            color: Theme.textPrimary
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2 + 0.5)
            font.family: Theme.roundedFamily
            font.pixelSize: 22
            font.weight: Math.abs(Tumbler.displacement) < 0.5 ? Font.Bold : Font.Medium
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter

            // A click on a number turns the wheel to it (a drag still turns
            // the wheel as it goes).
            TapHandler {
                onTapped: parent.Tumbler.tumbler.currentIndex = parent.index
            }
        }
    }
}
