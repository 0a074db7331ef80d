pragma ComponentBehavior: Bound
import QtQuick
import Korvalo

// On today's tab: how today differs from the week ("Сегодня: сокращённые
// уроки", "Отменено: Физика"), then the quiet button opening "Только на
// сегодня…", and whether the cards show today's times rather than the
// week's ("Время на карточках — на сегодня, …"). On other days, nothing: the button goes with another day chosen
// or at midnight, and its focus to `focusWhenHidden` (the first bell above).
Column {
    id: today

    readonly property alias button: todayButton
    property Item focusWhenHidden: null

    visible: SchoolLife.todayDayIndex >= 0 && SchoolLife.todayDayIndex === ContentView.selectedDayIndex
    spacing: 8

    Repeater {
        model: SchoolLife.todayNotes
        Text {
            required property string modelData
            objectName: "todayNote"
            x: 4
            width: today.width - 8
            textFormat: Text.PlainText
            text: modelData
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Text {
        objectName: "cardTimesNote"
        x: 4
        width: today.width - 8
        visible: text.length > 0
        textFormat: Text.PlainText
        text: ContentView.cardTimesNote
        color: Theme.textSecondary
        font.family: Theme.roundedFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    GlassButton {
        id: todayButton
        objectName: "todayOnlyButton"
        width: today.width
        text: "Только на сегодня…"
        labelSize: 13
        verticalInset: 8
        tint: Theme.textSecondary
        onClicked: SheetFlags.showingTodaySheet = true
        // Qt drops the focus of a control as it is hidden, before telling.
        property bool heldFocus: false
        onActiveFocusChanged: if (visible) heldFocus = activeFocus
        onVisibleChanged: {
            if (visible || !heldFocus)
                return
            heldFocus = false
            if (today.focusWhenHidden)
                today.focusWhenHidden.forceActiveFocus(Qt.TabFocusReason)
        }
    }
}
