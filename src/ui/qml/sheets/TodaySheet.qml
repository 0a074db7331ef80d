pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalo

// "Только на сегодня…": a change to today's day that leaves the stored week
// alone and is gone tomorrow — shortened lessons, one item cancelled, or the
// whole day off; and undoing the change that holds. Each action closes the
// sheet, and the focus goes back to the button that opened it.
BottomSheet {
    id: sheet
    objectName: "todaySheet"

    title: "Только на сегодня"
    shown: SheetFlags.showingTodaySheet
    onDismissed: SheetFlags.showingTodaySheet = false
    firstFocus: lessonChoices.chosen

    property int lessonMinutes: 40
    property int breakMinutes: -1
    property string cancelItemId
    // A new opening starts from the usual choices.
    onAboutToShow: {
        lessonMinutes = 40
        breakMinutes = -1
        cancelItemId = ""
        pullForward.checked = false
    }

    function done() {
        SheetFlags.showingTodaySheet = false
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 20

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 25
            textFormat: Text.PlainText
            text: "Только на сегодня"
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 22
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Flickable {
            id: scroller
            objectName: "todayScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: sections.height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            function reveal(item) {
                let inside = false
                for (let a = item; a; a = a.parent)
                    inside = inside || a === sections
                if (!inside)
                    return
                const top = item.mapToItem(sections, 0, 0).y
                const bottom = top + item.height
                if (top < contentY)
                    contentY = top
                else if (bottom > contentY + height)
                    contentY = Math.min(bottom - height, Math.max(0, contentHeight - height))
            }

            Column {
                id: sections
                x: 24
                width: scroller.width - 48
                spacing: 25
                bottomPadding: 10

                SettingsSection {
                    width: parent.width
                    caption: "Сокращённый день"

                    Choices {
                        id: lessonChoices
                        objectName: "shortLessonChoices"
                        name: "Уроки"
                        values: SchoolLife.shortenedLessonChoices
                        texts: values.map(minutes => "Уроки по " + minutes + " мин")
                        chosenValue: sheet.lessonMinutes
                        onChose: value => sheet.lessonMinutes = value
                    }
                    Choices {
                        objectName: "shortBreakChoices"
                        name: "Перемены"
                        values: [-1, 5, 10, 15]
                        texts: values.map(minutes => minutes < 0 ? "Перемены как есть" : "Перемены по " + minutes + " мин")
                        chosenValue: sheet.breakMinutes
                        onChose: value => sheet.breakMinutes = value
                    }
                    ActionButton {
                        buttonName: "shortenTodayButton"
                        text: "Сократить уроки сегодня"
                        onClicked: {
                            if (SchoolLife.setShortenedToday(sheet.lessonMinutes, sheet.breakMinutes))
                                sheet.done()
                        }
                    }
                }

                SettingsSection {
                    width: parent.width
                    caption: "Отменить пункт"
                    visible: ContentView.hasItems

                    Column {
                        id: itemChoices
                        objectName: "cancelItemChoices"
                        width: parent.width
                        Accessible.role: Accessible.Grouping
                        Accessible.name: "Что отменить"
                        // The item chosen, the first one until the pupil picks another.
                        // The rows' item id is their own property, which the linter
                        // cannot see on the repeater's items (typing them needs an
                        // inline component, which a type assertion fails on in Qt 6.4).
                        readonly property string chosenId: sheet.cancelItemId.length > 0 ? sheet.cancelItemId
                                                           : (itemRepeater.count > 0 ? itemRepeater.itemAt(0).itemId : "") // qmllint disable type

                        Repeater {
                            id: itemRepeater
                            model: ContentView.items
                            ChoiceRow {
                                required property string itemId
                                required property string title
                                required property int index
                                objectName: "cancelItemChoice" + index
                                width: itemChoices.width
                                text: title
                                checked: itemChoices.chosenId === itemId
                                onToggled: sheet.cancelItemId = itemId
                                onStepped: delta => {
                                    const next = itemRepeater.itemAt(index + delta)
                                    if (!next)
                                        return
                                    next.forceActiveFocus(Qt.TabFocusReason)
                                    sheet.cancelItemId = next.itemId
                                }
                            }
                        }
                    }
                    SwitchRow {
                        id: pullForward
                        objectName: "pullForwardSwitch"
                        width: parent.width
                        text: "Сдвинуть остальное раньше"
                        detail: "Иначе на месте отменённого будет свободное время, и звонки не сдвинутся"
                    }
                    ActionButton {
                        buttonName: "cancelItemButton"
                        text: "Отменить сегодня"
                        onClicked: {
                            if (SchoolLife.cancelItemToday(itemChoices.chosenId, pullForward.checked))
                                sheet.done()
                        }
                    }
                }

                SettingsSection {
                    width: parent.width
                    caption: "Выходной"

                    ActionButton {
                        buttonName: "dayOffTodayButton"
                        text: "Сегодня выходной"
                        onClicked: {
                            SchoolLife.setDayOffToday()
                            sheet.done()
                        }
                    }
                }

                GlassButton {
                    objectName: "clearTodayButton"
                    width: parent.width
                    visible: SchoolLife.todayOverrideKind.length > 0
                    text: "Отменить изменения на сегодня"
                    tint: Theme.trashRed
                    onClicked: {
                        SchoolLife.clearTodayOverride()
                        sheet.done()
                    }
                }
            }

            Connections {
                target: sheet.contentItem.Window.window
                enabled: sheet.visible
                function onActiveFocusItemChanged() {
                    scroller.reveal(sheet.contentItem.Window.activeFocusItem)
                }
            }
        }

        GlassButton {
            objectName: "closeTodayButton"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 25
            text: "Закрыть"
            onClicked: sheet.done()
        }
    }

    // A few exclusive choices, a group named `name`; only the chosen one is a
    // Tab stop, the arrows move the choice.
    component Choices: Column {
        id: group
        property string name
        property var values: []
        // The choices' texts, one for each value.
        property var texts: []
        property var chosenValue
        readonly property Item chosen: repeater.count > 0 ? repeater.itemAt(Math.max(0, values.indexOf(chosenValue))) : null
        signal chose(var value)

        width: parent ? parent.width : 0
        topPadding: 4
        Accessible.role: Accessible.Grouping
        Accessible.name: name

        Text {
            width: group.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 8
            textFormat: Text.PlainText
            text: group.name
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            font.weight: Font.Bold
        }
        Repeater {
            id: repeater
            model: group.values
            ChoiceRow {
                required property var modelData
                required property int index
                objectName: group.objectName + "_" + index
                width: group.width
                text: group.texts[index]
                checked: group.chosenValue === modelData
                onToggled: group.chose(modelData)
                onStepped: delta => {
                    const next = repeater.itemAt(index + delta)
                    if (!next)
                        return
                    next.forceActiveFocus(Qt.TabFocusReason)
                    group.chose(next.modelData)
                }
            }
        }
    }

    component ActionButton: Item {
        id: holder
        property string buttonName
        property alias text: button.text
        signal clicked()
        width: parent ? parent.width : 0
        implicitHeight: button.implicitHeight + 24
        GlassButton {
            id: button
            objectName: holder.buttonName
            x: 16
            y: 12
            width: parent.width - 32
            tint: Theme.buttonAccent
            onClicked: holder.clicked()
        }
    }
}
