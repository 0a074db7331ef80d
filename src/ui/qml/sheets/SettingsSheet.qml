import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Korvalo

// The app's settings, a scrolling column of sections. The automatic start: the
// switch, the lead time while it is on, a notice with "Восстановить" while its
// login entry is gone, and why the session could not carry out the last switch. Then the school life: the bell offset, the reminder
// before each lesson, and the days off. "Готово" closes it through the screen
// state (with its haptic); a swipe, a tap outside or Escape only clears the
// flag. The week given to or taken from a classmate as a file, and the week
// for a calendar app: each button's file dialog gives the focus back to it
// when it closes.
BottomSheet {
    id: sheet
    objectName: "settingsSheet"

    title: "Настройки"
    shown: SheetFlags.showingSettingsSheet
    onDismissed: SheetFlags.showingSettingsSheet = false
    // Every opening starts at the first setting, for the keyboard and for
    // screen readers alike (not wherever the focus was when it last closed).
    firstFocus: autoStartSwitch
    // ...and at the top of the sheet, not where the last opening scrolled to.
    // The login entry may have been removed while the app ran: look again.
    onAboutToShow: {
        scroller.contentY = 0
        AutoStart.checkLoginEntry()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 20

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 25
            textFormat: Text.PlainText
            text: "Настройки"
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 22
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Flickable {
            id: scroller
            objectName: "settingsScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: sections.height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            // Scrolls just far enough to show the whole of a control inside.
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
                    caption: "АВТОМАТИЧЕСКИЙ ЗАПУСК"

                    SwitchRow {
                        id: autoStartSwitch
                        objectName: "autoStartSwitch"
                        width: parent.width
                        text: "Запускать трекинг автоматически"
                        detail: "В будние дни с уроками трекинг включится сам, даже если окно закрыто"
                        checked: AutoStart.enabled
                        onToggled: {
                            AutoStart.enabled = checked
                            // Shows what took effect: on only once the session agreed.
                            checked = Qt.binding(() => AutoStart.enabled)
                        }
                    }

                    Column {
                        id: leadChoices
                        objectName: "leadChoices"
                        width: parent.width
                        visible: AutoStart.enabled
                        bottomPadding: 6
                        Accessible.role: Accessible.Grouping
                        Accessible.name: leadCaption.text

                        Rectangle {
                            x: 16
                            width: parent.width - 16
                            height: 1
                            color: Theme.alpha(Theme.textSecondary, 0.2)
                        }
                        Text {
                            id: leadCaption
                            width: parent.width
                            leftPadding: 16
                            rightPadding: 16
                            topPadding: 12
                            bottomPadding: 2
                            textFormat: Text.PlainText
                            text: "Когда включать"
                            color: Theme.textSecondary
                            font.family: Theme.roundedFamily
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                        }
                        Repeater {
                            id: leadRepeater
                            model: AutoStart.leadChoices
                            ChoiceRow {
                                required property int modelData
                                required property int index
                                objectName: "leadChoice" + modelData
                                width: leadChoices.width
                                text: "за " + modelData + " минут до первого звонка"
                                checked: AutoStart.leadMinutes === modelData
                                onToggled: AutoStart.leadMinutes = modelData
                                onStepped: delta => {
                                    const next = leadRepeater.itemAt(index + delta)
                                    if (!next)
                                        return
                                    // Focus first: the row losing it then leaves the Tab path.
                                    next.forceActiveFocus(Qt.TabFocusReason)
                                    AutoStart.leadMinutes = next.modelData
                                }
                            }
                        }
                    }

                    Column {
                        id: loginEntryLost
                        objectName: "loginEntryLost"
                        width: parent.width
                        visible: AutoStart.loginEntryNotice.length > 0
                        bottomPadding: 12
                        spacing: 8
                        Accessible.role: Accessible.Grouping
                        Accessible.name: loginEntryNoticeText.text

                        Text {
                            id: loginEntryNoticeText
                            objectName: "loginEntryNoticeText"
                            width: parent.width
                            leftPadding: 16
                            rightPadding: 16
                            topPadding: 12
                            textFormat: Text.PlainText
                            text: AutoStart.loginEntryNotice
                            color: Theme.textPrimary
                            font.family: Theme.roundedFamily
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }
                        GlassButton {
                            id: restoreLoginEntryButton
                            objectName: "restoreLoginEntryButton"
                            x: 16
                            width: parent.width - 32
                            text: "Восстановить"
                            tint: Theme.buttonAccent
                            onClicked: {
                                // The notice goes once the entry is back: the switch keeps the focus.
                                autoStartSwitch.forceActiveFocus(Qt.TabFocusReason)
                                AutoStart.restoreLoginEntry()
                            }
                        }
                    }

                    notes: Rectangle {
                        objectName: "loginEntryError"
                        width: parent ? parent.width : 0
                        height: errorText.height
                        visible: AutoStart.loginEntryError.length > 0
                        radius: 12
                        color: Theme.alpha(Theme.trashRed, 0.12)

                        Icon {
                            x: 14
                            y: 12
                            name: "exclamationmark.triangle.fill"
                            color: Theme.trashRed
                            size: 18
                        }
                        Text {
                            id: errorText
                            objectName: "loginEntryErrorText"
                            x: 14 + 18 + 10
                            width: parent.width - x - 14
                            topPadding: 12
                            bottomPadding: 12
                            textFormat: Text.PlainText
                            text: AutoStart.loginEntryError
                            color: Theme.textPrimary
                            font.family: Theme.roundedFamily
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }
                    }
                }

                SettingsSection {
                    width: parent.width
                    caption: "Сдвиг звонков"

                    BellOffsetRow {
                        id: bellOffset
                        width: parent.width
                    }
                }

                SettingsSection {
                    width: parent.width
                    caption: "Напоминать перед уроком"

                    Column {
                        id: reminderChoices
                        objectName: "reminderChoices"
                        width: parent.width
                        Accessible.role: Accessible.Grouping
                        Accessible.name: "Напоминать перед уроком"

                        Repeater {
                            id: reminderRepeater
                            model: SchoolLife.reminderChoices
                            ChoiceRow {
                                required property int modelData
                                required property int index
                                objectName: "reminderChoice" + modelData
                                width: reminderChoices.width
                                text: SchoolLife.reminderChoiceText(modelData)
                                checked: SchoolLife.lessonReminderMinutes === modelData
                                onToggled: SchoolLife.lessonReminderMinutes = modelData
                                onStepped: delta => {
                                    const next = reminderRepeater.itemAt(index + delta)
                                    if (!next)
                                        return
                                    next.forceActiveFocus(Qt.TabFocusReason)
                                    SchoolLife.lessonReminderMinutes = next.modelData
                                }
                            }
                        }
                    }
                }

                DaysOffSection {
                    width: parent.width
                }

                SettingsSection {
                    id: sharing
                    objectName: "sharingSection"
                    width: parent.width
                    caption: "ОБМЕН И КАЛЕНДАРЬ"

                    ActionRow {
                        id: shareButton
                        objectName: "shareWeekButton"
                        width: parent.width
                        text: "Поделиться неделей"
                        detail: "Файл с расписанием для одноклассника"
                        onClicked: shareDialog.open()
                    }
                    ActionRow {
                        id: openButton
                        objectName: "openWeekButton"
                        width: parent.width
                        text: "Открыть неделю…"
                        detail: "Расписание из файла одноклассника"
                        onClicked: openDialog.open()
                    }

                    Column {
                        id: replaceQuestion
                        objectName: "replaceQuestion"
                        width: parent.width
                        visible: WeekSharing.askingToReplace
                        // However the week came (this sheet's dialog, `korvalo
                        // FILE`), the question takes the focus, so it scrolls
                        // into view and a screen reader reads it; it lands on
                        // the answer that changes nothing.
                        onVisibleChanged: if (visible) keepButton.forceActiveFocus(Qt.TabFocusReason)
                        padding: 16
                        spacing: 8
                        Accessible.role: Accessible.Grouping
                        Accessible.name: questionText.text

                        Text {
                            id: questionText
                            width: parent.width - 32
                            textFormat: Text.PlainText
                            text: "Заменить текущее расписание?"
                            color: Theme.textPrimary
                            font.family: Theme.roundedFamily
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.AlertMessage
                            Accessible.name: text
                        }
                        Text {
                            objectName: "pendingSummary"
                            width: parent.width - 32
                            textFormat: Text.PlainText
                            text: WeekSharing.pendingSummary
                            color: Theme.textSecondary
                            font.family: Theme.roundedFamily
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Row {
                            spacing: 10
                            GlassButton {
                                id: replaceButton
                                objectName: "replaceWeekButton"
                                width: (replaceQuestion.width - 42) / 2
                                text: "Заменить"
                                tint: Theme.buttonAccent
                                onClicked: {
                                    openButton.forceActiveFocus(Qt.TabFocusReason)
                                    WeekSharing.confirmReplace()
                                }
                            }
                            GlassButton {
                                id: keepButton
                                objectName: "keepWeekButton"
                                width: (replaceQuestion.width - 42) / 2
                                text: "Оставить текущее"
                                onClicked: {
                                    openButton.forceActiveFocus(Qt.TabFocusReason)
                                    WeekSharing.cancelReplace()
                                }
                            }
                        }
                    }

                    Row {
                        id: exportDates
                        width: parent.width
                        padding: 16
                        spacing: 10
                        Column {
                            width: (exportDates.width - 42) / 2
                            spacing: 4
                            Text {
                                textFormat: Text.PlainText
                                text: "С даты"
                                color: Theme.textSecondary
                                font.family: Theme.roundedFamily
                                font.pixelSize: 13
                                font.weight: Font.Bold
                            }
                            FormTextField {
                                id: exportFrom
                                objectName: "exportFromField"
                                width: parent.width
                                label: "Экспорт с даты"
                                placeholderText: "ГГГГ-ММ-ДД"
                                text: WeekSharing.exportFrom
                                inputMethodHints: Qt.ImhDate
                            }
                        }
                        Column {
                            width: (exportDates.width - 42) / 2
                            spacing: 4
                            Text {
                                textFormat: Text.PlainText
                                text: "По дату"
                                color: Theme.textSecondary
                                font.family: Theme.roundedFamily
                                font.pixelSize: 13
                                font.weight: Font.Bold
                            }
                            FormTextField {
                                id: exportUntil
                                objectName: "exportUntilField"
                                width: parent.width
                                label: "Экспорт по дату"
                                placeholderText: "ГГГГ-ММ-ДД"
                                text: WeekSharing.exportUntil
                                inputMethodHints: Qt.ImhDate
                            }
                        }
                    }
                    Text {
                        id: exportRangeNote
                        objectName: "exportRangeNote"
                        width: parent.width
                        visible: text.length > 0
                        leftPadding: 16
                        rightPadding: 16
                        bottomPadding: 8
                        textFormat: Text.PlainText
                        text: WeekSharing.exportRangeProblem(exportFrom.text, exportUntil.text)
                        color: Theme.textPrimary
                        font.family: Theme.roundedFamily
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    SwitchRow {
                        id: exportBreaksSwitch
                        objectName: "exportBreaksSwitch"
                        width: parent.width
                        text: "С переменами"
                        detail: "Перемены тоже станут событиями календаря"
                    }
                    ActionRow {
                        id: exportButton
                        objectName: "exportCalendarButton"
                        width: parent.width
                        text: "Экспорт в календарь"
                        detail: "Уроки как повторяющиеся события (.ics)"
                        // Dates calendars would not read are fixed first, in their field.
                        onClicked: exportRangeNote.visible ? exportFrom.forceActiveFocus(Qt.TabFocusReason)
                                                           : calendarDialog.open()
                    }

                    notes: Text {
                        objectName: "sharingMessage"
                        width: parent ? parent.width : 0
                        visible: WeekSharing.message.length > 0
                        leftPadding: 16
                        rightPadding: 16
                        textFormat: Text.PlainText
                        text: WeekSharing.message
                        // A refused file or a failed save is said aloud, as
                        // the sheet's other warnings are.
                        color: WeekSharing.messageIsProblem ? Theme.trashRed : Theme.textSecondary
                        font.family: Theme.roundedFamily
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                        Accessible.role: WeekSharing.messageIsProblem ? Accessible.AlertMessage : Accessible.StaticText
                        Accessible.name: text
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

        ProminentGlassButton {
            objectName: "closeSettingsButton"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 25
            text: "Готово"
            tint: Theme.buttonAccent
            onClicked: ContentView.closeSettingsSheet()
        }
    }

    FileDialog {
        id: shareDialog
        objectName: "shareDialog"
        title: "Поделиться неделей"
        parentWindow: sheet.contentItem.Window.window
        fileMode: FileDialog.SaveFile
        defaultSuffix: "korvalo-week.json"
        nameFilters: ["Неделя Korvalo (*.korvalo-week.json)"]
        onAccepted: WeekSharing.shareWeek(selectedFile)
        onVisibleChanged: if (!visible) shareButton.forceActiveFocus(Qt.TabFocusReason)
    }
    FileDialog {
        id: openDialog
        objectName: "openDialog"
        title: "Открыть неделю"
        parentWindow: sheet.contentItem.Window.window
        fileMode: FileDialog.OpenFile
        nameFilters: ["Неделя Korvalo (*.korvalo-week.json)", "Все файлы (*)"]
        onAccepted: WeekSharing.openWeek(selectedFile)
        onVisibleChanged: if (!visible && !WeekSharing.askingToReplace) openButton.forceActiveFocus(Qt.TabFocusReason)
    }
    FileDialog {
        id: calendarDialog
        objectName: "calendarDialog"
        title: "Экспорт в календарь"
        parentWindow: sheet.contentItem.Window.window
        fileMode: FileDialog.SaveFile
        defaultSuffix: "ics"
        nameFilters: ["Календарь (*.ics)"]
        onAccepted: WeekSharing.exportCalendar(selectedFile, exportFrom.text, exportUntil.text,
                                                  exportBreaksSwitch.checked)
        onVisibleChanged: if (!visible) exportButton.forceActiveFocus(Qt.TabFocusReason)
    }
}
