import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// The compact first-bell picker: a small control showing "HH:MM" that opens an
// hour and a minute wheel, and a field to type the time into. Every change the
// user makes goes straight to the screen state (ContentView.setFirstBellTime,
// or typeFirstBellTime for typed text); the shown time always comes back from
// it. A digit typed on the picker opens the wheels with the field holding it.
// The wheels are built the first time they are opened.
Button {
    id: control
    objectName: "firstBellPicker"

    text: ContentView.firstBellText
    padding: 0
    leftPadding: 12
    rightPadding: 12
    topPadding: 7
    bottomPadding: 7
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: "Первый звонок"
    Accessible.description: text
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Keys.onPressed: event => {
        if (!/^[0-9]$/.test(event.text))
            return
        event.accepted = true
        control.openWheels(event.text)
    }

    // The loader's item is a plain object to the linter. Asserting its type
    // (as T.Popup) satisfies the linter, but in Qt 6.4 the compiled call to
    // open() on it then fails with "undefined is not a function", so the
    // popup is reached untyped.
    readonly property bool popupOpened: popupLoader.item !== null && popupLoader.item.opened // qmllint disable type

    onClicked: openWheels("")

    // `typed`: the start of a time typed on the closed picker, for the field.
    function openWheels(typed) {
        if (!popupLoader.item)
            popupLoader.setSource("TimePickerWheels.qml", { picker: control })
        popupLoader.item.openTyping(typed) // qmllint disable type
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        color: control.popupOpened ? Theme.buttonAccent : Theme.textPrimary
        font.family: Theme.roundedFamily
        font.pixelSize: Theme.bodySize
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 8
        color: Theme.timeBoxBg
        border.width: control.visualFocus || control.popupOpened ? 2 : 0
        border.color: Theme.focusRing
    }

    // The wheels, made on the first opening.
    Loader {
        id: popupLoader
    }
}
