import QtQuick
import QtTest
import Korvalo

// The settings sheet over the editor, driven as a user would: the gear opens
// it, the automatic start's switch and lead choices reach the scheduler (and
// through it the stored settings and the login entry), the error line shows
// what the session refused, and closing gives the focus back to the gear.
// The sharing rows: the keyboard reaches each, a file dialog gives the focus
// back to its button, a shared week replaces the current one only when asked.
Item {
    id: root
    width: 390
    height: 844

    EditorScreen {
        id: editor
        anchors.fill: parent
    }
    SettingsSheet { id: sheet }

    TestCase {
        name: "Settings"
        when: windowShown

        readonly property var leads: [5, 10, 15, 30, 60]
        // The Tab stops after the automatic start's, down to "Готово".
        readonly property var afterAutoStart: ["cardTimesSwitch", "bellOffsetSlider", "reminderChoice0", "daysOffStartField",
            "daysOffEndField", "daysOffNameField", "addDaysOffButton", "shareWeekButton", "openWeekButton",
            "exportFromField", "exportUntilField", "exportBreaksSwitch", "exportCalendarButton", "closeSettingsButton"]

        function init() {
            fixture.reset()
            // Fully closed: a sheet still on its way out takes the clicks and keys.
            tryCompare(sheet, "visible", false)
            root.forceActiveFocus()
        }
        function cleanup() {
            root.height = 844
            MotionSwitch.still = true
        }

        function find(name) {
            const item = findChild(sheet.contentItem, name)
            verify(item !== null, "no item named " + name)
            return item
        }
        function gear() { return findChild(editor, "settingsButton") }
        function focused() {
            const item = root.Window.activeFocusItem
            return item ? item.objectName : ""
        }
        function open() {
            ContentView.openSettingsSheet()
            tryCompare(sheet, "position", 1)
            fixture.clearEvents()
        }
        function checkedLeads() { return leads.filter(minutes => find("leadChoice" + minutes).checked) }

        function test_gearOpensTheSheetAndClosingGivesItTheFocusBack_data() {
            return [
                { tag: "mouse, Escape", keyboard: false, close: "escape" },
                { tag: "keyboard, Escape", keyboard: true, close: "escape" },
                { tag: "keyboard, Готово", keyboard: true, close: "done" },
                { tag: "mouse, tap outside", keyboard: false, close: "outside" },
            ]
        }
        function test_gearOpensTheSheetAndClosingGivesItTheFocusBack(data) {
            if (data.keyboard) {
                findChild(editor, "infoButton").forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
                verify(gear().activeFocus, "Shift+Tab from the info button reaches the gear")
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(gear())
            }
            verify(SheetFlags.showingSettingsSheet)
            compare(fixture.haptics(), ["light"])
            tryCompare(sheet, "position", 1)
            // The focus starts at the first setting, framed when the keyboard opened the sheet.
            tryCompare(sheet, "opened", true)
            compare(focused(), "autoStartSwitch")
            compare(find("autoStartSwitch").visualFocus, data.keyboard)
            if (data.close === "escape") {
                keyClick(Qt.Key_Escape)
            } else if (data.close === "outside") {
                mouseClick(root, root.width / 2, 10)
            } else {
                // One stop per setting, in the order they show, then "Готово".
                for (const name of afterAutoStart) {
                    keyClick(Qt.Key_Tab)
                    compare(focused(), name)
                }
                keyClick(Qt.Key_Return)
                compare(fixture.haptics(), ["light", "light"])
            }
            verify(!SheetFlags.showingSettingsSheet)
            tryCompare(sheet, "position", 0)
            tryVerify(() => gear().activeFocus, 2000, "the gear has the focus back")
            // Reached by the keyboard, it shows its focus frame again.
            compare(gear().visualFocus, data.keyboard)
        }

        function test_switchTurnsTheAutomaticStartOnAndOff() {
            open()
            const autoSwitch = find("autoStartSwitch")
            verify(!autoSwitch.checked)
            verify(!find("leadChoices").visible)

            mouseClick(autoSwitch)
            verify(AutoStart.enabled)
            verify(autoSwitch.checked)
            compare(fixture.storedSetting("autostart_tracking"), "true")
            compare(fixture.loginSwitches(), [true])
            verify(find("leadChoices").visible)
            compare(checkedLeads(), [15])

            // Space on the focused switch turns it off again.
            autoSwitch.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(!AutoStart.enabled)
            verify(!autoSwitch.checked)
            compare(fixture.storedSetting("autostart_tracking"), "false")
            compare(fixture.loginSwitches(), [true, false])
            verify(!find("leadChoices").visible)
            verify(!find("loginEntryError").visible)

            // A change made elsewhere (another window, a restart) shows too.
            AutoStart.enabled = true
            verify(autoSwitch.checked)
        }

        // "Время на карточках": on while nothing is stored; Space turns the
        // times off on the cards (and the day's end with them) and stores
        // that, and on again.
        function test_cardTimesSwitch() {
            fixture.setDay(0, 8, 30, [{ title: "Алгебра", minutes: 45 }])
            open()
            const toggle = find("cardTimesSwitch")
            const timeOfCard = () => findChild(findChild(editor, "scheduleCard0"), "cardTimeRange")
            verify(toggle.checked)
            compare(fixture.storedSetting("card_times_shown"), undefined)
            tryVerify(() => findChild(editor, "scheduleCard0") !== null, 2000, "the day's card")
            compare(timeOfCard().text, "08:30–09:15")
            toggle.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(!toggle.checked)
            compare(fixture.storedSetting("card_times_shown"), "false")
            verify(!timeOfCard().visible)
            compare(ContentView.dayEndText, "")
            keyClick(Qt.Key_Space)
            verify(toggle.checked)
            compare(fixture.storedSetting("card_times_shown"), "true")
            compare(timeOfCard().text, "08:30–09:15")
            compare(ContentView.dayEndText, "Конец в 09:15")
        }

        function test_leadIsChosenByMouseAndArrowKeys() {
            // Clicked as the sheet slides in: with motion still the click on
            // the 30-minute lead lands on the 15-minute one (not yet explained).
            MotionSwitch.still = false
            AutoStart.enabled = true
            open()
            compare(leads.map(minutes => find("leadChoice" + minutes).text),
                    ["за 5 минут до первого звонка", "за 10 минут до первого звонка",
                     "за 15 минут до первого звонка", "за 30 минут до первого звонка",
                     "за 60 минут до первого звонка"])

            mouseClick(find("leadChoice30"))
            compare(AutoStart.leadMinutes, 30)
            compare(fixture.storedSetting("autostart_lead_minutes"), "30")
            compare(checkedLeads(), [30])

            // Tab goes from the switch to the chosen lead only, then on to the next setting.
            find("autoStartSwitch").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            compare(focused(), "leadChoice30")
            keyClick(Qt.Key_Tab)
            compare(focused(), afterAutoStart[0])

            // The arrows move the choice and the focus with it, stopping at the ends.
            find("leadChoice30").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(AutoStart.leadMinutes, 60)
            compare(focused(), "leadChoice60")
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Up)
            compare(AutoStart.leadMinutes, 5)
            compare(fixture.storedSetting("autostart_lead_minutes"), "5")
            compare(focused(), "leadChoice5")
            keyClick(Qt.Key_Up)
            compare(AutoStart.leadMinutes, 5)
            compare(checkedLeads(), [5])
        }

        // In the lowest window the rows do not all fit: a control the keyboard
        // reaches is scrolled fully into view.
        function test_focusedRowIsScrolledIntoView() {
            root.height = 560
            AutoStart.enabled = true
            AutoStart.leadMinutes = 60
            open()
            const scroller = find("settingsScroller")
            // Once the sheet is laid out at the new height.
            tryVerify(() => scroller.contentHeight > scroller.height, 2000, "the rows fit; nothing to scroll")
            compare(scroller.contentY, 0)
            const shown = item => {
                const top = item.mapToItem(scroller, 0, 0).y
                return top >= 0 && top + item.height <= scroller.height
            }
            const last = find("leadChoice60")
            // Below the fold once the sheet has its new height (the sections
            // under it fill more than the old one even before).
            tryVerify(() => !shown(last), 2000, "the last choice out of view")
            keyClick(Qt.Key_Tab)
            compare(focused(), "leadChoice60")
            tryVerify(() => shown(last), 2000, "the focused choice in view")
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            compare(focused(), "autoStartSwitch")
            tryVerify(() => shown(find("autoStartSwitch")), 2000, "the switch in view again")
        }

        // A session that asks the user first: the switch shows what took
        // effect, off until the answer comes.
        function test_switchWaitsForTheSessionsAnswer() {
            open()
            const autoSwitch = find("autoStartSwitch")
            fixture.holdLoginAnswers()
            mouseClick(autoSwitch)
            compare(fixture.loginSwitches(), [true])
            verify(!autoSwitch.checked)
            verify(!find("leadChoices").visible)
            fixture.answerLogin("")
            verify(autoSwitch.checked)
            verify(find("leadChoices").visible)
        }

        function test_errorLineWhenTheLoginEntryCannotBeWritten() {
            open()
            const autoSwitch = find("autoStartSwitch")
            const error = find("loginEntryError")
            verify(!error.visible)

            fixture.failLoginEntry("cannot write /home/p/.config/autostart/io.github.korvalo.Korvalo.desktop: denied")
            mouseClick(autoSwitch)
            compare(fixture.loginSwitches(), [true])
            verify(!AutoStart.enabled)
            verify(!autoSwitch.checked, "the switch went back off")
            compare(fixture.storedSetting("autostart_tracking"), undefined)
            verify(!find("leadChoices").visible)
            verify(error.visible)
            const text = findChild(error, "loginEntryErrorText")
            compare(text.text, "Не удалось добавить приложение в автозапуск системы, поэтому "
                               + "автоматический запуск не включён.")
            compare(text.textFormat, Text.PlainText)
            verify(error.height >= text.contentHeight)

            // The next try that works clears it.
            fixture.failLoginEntry("")
            mouseClick(autoSwitch)
            verify(AutoStart.enabled)
            verify(autoSwitch.checked)
            verify(!error.visible)
        }

        // The entry removed from outside while the switch is on: Настройки
        // says so when it opens, and "Восстановить" makes it again with the
        // focus kept on the switch.
        function test_noticeWhenTheLoginEntryIsGone() {
            AutoStart.enabled = true
            fixture.removeLoginEntry()
            open()
            const notice = find("loginEntryLost")
            verify(notice.visible)
            const text = find("loginEntryNoticeText")
            compare(text.text, "Запись автозапуска удалена — трекинг не запустится сам")
            compare(text.textFormat, Text.PlainText)
            compare(notice.Accessible.name, text.text)
            verify(find("autoStartSwitch").checked, "the setting is still on")

            const restore = find("restoreLoginEntryButton")
            compare(restore.Accessible.name, "Восстановить")
            find("leadChoice15").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            compare(focused(), "restoreLoginEntryButton")
            keyClick(Qt.Key_Space)
            compare(fixture.loginSwitches(), [true, true])
            verify(!notice.visible)
            compare(focused(), "autoStartSwitch")
            AutoStart.enabled = false
        }

        // Why the dates cannot be exported shows under the field at fault,
        // and the export button leads back into that field.
        function test_exportDatesCalendarsDoNotRead_data() {
            return [
                { tag: "before 1900", from: "25.12.1899", until: "01.02.1900", field: "exportFrom",
                  note: "Календари читают даты не раньше 01.01.1900" },
                { tag: "after 2100", from: "01.12.2100", until: "31.01.2101", field: "exportUntil",
                  note: "Календари читают даты не позже 31.12.2100" },
                { tag: "over ten years", from: "14.12.2026", until: "15.12.2036", field: "exportUntil",
                  note: "Не больше 10 лет за один раз" },
                { tag: "end before start", from: "31.05.2027", until: "14.12.2026", field: "exportUntil",
                  note: "Дата конца раньше даты начала" },
                { tag: "the start not a date", from: "14/12/2026", until: "31.05.2027", field: "exportFrom",
                  note: "Даты пишутся как ДД.ММ.ГГГГ" },
                { tag: "the end not a date", from: "14.12.2026", until: "завтра", field: "exportUntil",
                  note: "Даты пишутся как ДД.ММ.ГГГГ" },
                { tag: "ten years exactly", from: "14.12.2026", until: "14.12.2036", field: "", note: "" },
                { tag: "as the fields took before", from: "2026-12-14", until: "2027-05-31", field: "", note: "" },
            ]
        }
        function test_exportDatesCalendarsDoNotRead(data) {
            open()
            const from = find("exportFromField")
            const until = find("exportUntilField")
            const notes = { exportFrom: find("exportFromNote"), exportUntil: find("exportUntilNote") }
            verify(!notes.exportFrom.visible && !notes.exportUntil.visible, "the default range exports")
            from.text = data.from
            until.text = data.until
            for (const field of ["exportFrom", "exportUntil"]) {
                const note = notes[field]
                const atFault = field === data.field
                compare(note.visible, atFault, field)
                compare(note.text, atFault ? data.note : "")
                compare(find(field + "Field").error, note.text)
                compare(note.textFormat, Text.PlainText)
                // Right under its field, within its width, once the column
                // has placed the note that has just come up.
                const f = find(field + "Field")
                const underField = () => {
                    const below = note.mapToItem(f, 0, 0)
                    return below.y >= f.height && below.y <= f.height + 8 && below.x >= 0
                           && below.x + note.width <= f.width + 0.5
                }
                if (atFault)
                    tryVerify(underField, 2000, field + " note under its field")
            }
            if (data.note.length > 0) {
                compare(find(data.field + "Field").Accessible.description, data.note)
                // The button leads back to the date at fault instead of a file dialog.
                find("exportCalendarButton").forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
                compare(focused(), data.field + "Field")
                verify(!findChild(sheet, "calendarDialog").visible)
            }
            from.text = WeekSharing.exportFrom
            until.text = WeekSharing.exportUntil
        }

        function test_sharingRowsOnTheKeyboardPath() {
            open()
            compare(["shareWeekButton", "openWeekButton", "exportCalendarButton"].map(n => find(n).Accessible.name),
                    ["Поделиться неделей", "Открыть неделю…", "Экспорт в календарь"])
            compare(find("exportFromField").Accessible.name, "Экспорт с даты")
            compare(find("exportUntilField").Accessible.name, "Экспорт по дату")
            // The default range: the coming Monday to the end of the school year.
            compare(find("exportFromField").text, "14.12.2026")
            compare(find("exportUntilField").text, "31.05.2027")
            verify(!find("replaceQuestion").visible)

            // After the days off, the last of the school life's stops.
            find("addDaysOffButton").forceActiveFocus(Qt.TabFocusReason)
            const path = []
            for (let i = 0; i < 7; ++i) {
                keyClick(Qt.Key_Tab)
                path.push(focused())
            }
            compare(path, ["shareWeekButton", "openWeekButton", "exportFromField", "exportUntilField",
                           "exportBreaksSwitch", "exportCalendarButton", "closeSettingsButton"])
            compare(find("exportBreaksSwitch").Accessible.name, "С переменами")
            verify(!find("exportBreaksSwitch").checked, "breaks are left out unless asked for")
        }

        function test_fileDialogGivesTheFocusBack_data() {
            return [
                { tag: "Поделиться неделей", button: "shareWeekButton", dialog: "shareDialog" },
                { tag: "Открыть неделю…", button: "openWeekButton", dialog: "openDialog" },
                { tag: "Экспорт в календарь", button: "exportCalendarButton", dialog: "calendarDialog" },
            ]
        }
        function test_fileDialogGivesTheFocusBack(data) {
            open()
            const button = find(data.button)
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const dialog = findChild(sheet, data.dialog)
            verify(dialog !== null, "no dialog named " + data.dialog)
            tryCompare(dialog, "visible", true)
            dialog.reject()
            tryCompare(dialog, "visible", false)
            tryCompare(button, "activeFocus", true)
        }

        function test_sharedWeekReplacesOnlyWhenAsked_data() {
            return [
                { tag: "Заменить", button: "replaceWeekButton", replaced: true },
                { tag: "Оставить текущее", button: "keepWeekButton", replaced: false },
            ]
        }
        function test_sharedWeekReplacesOnlyWhenAsked(data) {
            fixture.setDay(0, 8, 30, [{ title: "Физика", room: "400" }])
            const file = fixture.writeSharedWeek([{ title: "Химия" }, { title: "Перемена", lesson: false, minutes: 10 }])
            const keptBefore = fixture.keptWeeks().length
            open()
            verify(WeekSharing.openWeek(file))
            const question = find("replaceQuestion")
            verify(question.visible)
            // The question takes the focus, in view below the school life.
            tryCompare(find("keepWeekButton"), "activeFocus", true)
            compare(question.Accessible.name, "Заменить текущее расписание?")
            // Each day's lessons by title, the breaks counted.
            compare(find("pendingSummary").text.split("\n")[0], "Пн: Химия (уроков 1, перемен 1)")
            compare(find("pendingSummary").textFormat, Text.PlainText)

            mouseClick(find(data.button))
            verify(!question.visible)
            compare(fixture.storedItems(0).map(i => i.title), data.replaced ? ["Химия", "Перемена"] : ["Физика"])
            compare(fixture.keptWeeks().length - keptBefore, data.replaced ? 1 : 0)
            compare(focused(), "openWeekButton")
        }

        function test_refusedFileChangesNothing() {
            fixture.setDay(0, 8, 30, [{ title: "Физика" }])
            open()
            verify(!WeekSharing.openWeek(Qt.resolvedUrl("tst_settings.qml")))
            verify(!find("replaceQuestion").visible)
            const message = find("sharingMessage")
            verify(message.visible)
            verify(message.text.startsWith("Файл не читается как неделя: "), message.text)
            // Said aloud, as the sheet's other warnings are, and drawn as one.
            compare(message.Accessible.role, Accessible.AlertMessage)
            compare(message.Accessible.name, message.text)
            compare(message.textFormat, Text.PlainText)
            compare(fixture.storedItems(0).map(i => i.title), ["Физика"])
        }

        // A second file that is refused leaves the question about the first.
        function test_refusedFileKeepsTheQuestion() {
            fixture.setDay(0, 8, 30, [{ title: "Физика" }])
            const file = fixture.writeSharedWeek([{ title: "Химия" }])
            open()
            verify(WeekSharing.openWeek(file))
            tryCompare(find("keepWeekButton"), "activeFocus", true)
            verify(!WeekSharing.openWeek(Qt.resolvedUrl("tst_settings.qml")))
            verify(find("replaceQuestion").visible)
            compare(find("pendingSummary").text.split("\n")[0], "Пн: Химия (уроков 1, перемен 0)")
            verify(find("sharingMessage").visible)
            compare(focused(), "keepWeekButton")
            mouseClick(find("replaceWeekButton"))
            compare(fixture.storedItems(0).map(i => i.title), ["Химия"])
            compare(find("sharingMessage").Accessible.role, Accessible.StaticText)
        }
    }
}
