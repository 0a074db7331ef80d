import QtQuick
import QtQuick.Window
import QtTest
import Korvalo

// The school-life screens driven as a pupil would: the bell offset, the
// reminder and the days off in Настройки; "Только на сегодня…" and what it
// does to the editor; the overlay's notes and "Звонок прозвенел" with its
// undo. "Now" is Monday 14 December 2026 on the fixture's clock, so Monday
// is today.
Item {
    id: root
    width: 390
    height: 844

    EditorScreen {
        id: editor
        anchors.fill: parent
    }
    SettingsSheet { id: settings }
    TodaySheet { id: todaySheet }
    TrackingOverlay {
        id: overlay
        width: parent.width
        height: parent.height
    }

    TestCase {
        name: "SchoolLife"
        when: windowShown

        // 08:30 Алгебра (45), 09:15 break (10), 09:25 Физика (40, room 400), ends 10:05.
        readonly property var monday: [
            { title: "Алгебра", room: "204", minutes: 45 },
            { title: "Перемена", lesson: false, minutes: 10 },
            { title: "Физика", room: "400", minutes: 40 },
        ]

        function init() {
            fixture.reset()
            // A bell tap's words from the test before go once their time is up.
            for (let i = 0; i < 3 && SchoolLife.calibrationText.length > 0; ++i)
                fixture.wakeSchoolLife()
            compare(SchoolLife.calibrationText, "")
            tryCompare(settings, "visible", false)
            tryCompare(todaySheet, "visible", false)
            tryCompare(overlay, "visible", false)
            fixture.setDay(0, 8, 30, monday)
            fixture.setNow(7, 0)
            tryVerify(() => findChild(editor, "scheduleCard2") !== null, 2000, "the cards are laid out")
            root.forceActiveFocus()
        }

        function find(parent, name) {
            const item = findChild(parent, name)
            verify(item !== null, "no item named " + name)
            return item
        }
        function focused() {
            const item = root.Window.activeFocusItem
            return item ? item.objectName : ""
        }
        function visibleTexts(parent, name) {
            const texts = []
            const walk = item => {
                if (item.visible === false)
                    return
                if (item.objectName === name && item.text !== undefined)
                    texts.push(item.text)
                const children = item.children || []
                for (let i = 0; i < children.length; ++i)
                    walk(children[i])
            }
            walk(parent)
            return texts
        }
        function openSettings() {
            ContentView.openSettingsSheet()
            tryCompare(settings, "opened", true)
        }
        function todayButton() { return find(editor, "todayOnlyButton") }
        // Opens "Только на сегодня…" from its button by the keyboard.
        function openToday() {
            todayButton().forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(todaySheet, "opened", true)
        }
        function closedTodayGivesFocusBack() {
            verify(!SheetFlags.showingTodaySheet)
            tryCompare(todaySheet, "visible", false)
            tryVerify(() => todayButton().activeFocus, 2000, "the opener has the focus back")
        }
        function card(title) {
            for (let i = 0; i < 3; ++i) {
                const c = findChild(editor, "scheduleCard" + i)
                if (c && c.title === title)
                    return c
            }
            fail("no card " + title)
        }
        function startTracking(hour, minute, seconds) {
            fixture.setNow(hour, minute, seconds)
            ContentView.startDayTracking()
            tryCompare(overlay, "covering", true)
        }

        // ---- Настройки ----

        function test_bellOffsetByKeys_data() {
            return [
                { tag: "Down: a second early", keys: [Qt.Key_Down], seconds: -1, text: "звонок на 1 с раньше", shown: "\u22121 с" },
                { tag: "Up: a second late", keys: [Qt.Key_Up], seconds: 1, text: "звонок на 1 с позже", shown: "+1 с" },
                { tag: "Page Down ×4: 40 s early", keys: Array(4).fill(Qt.Key_PageDown), seconds: -40, text: "звонок на 40 с раньше", shown: "\u221240 с" },
                { tag: "Page Up, Down: 9 s late", keys: [Qt.Key_PageUp, Qt.Key_Down], seconds: 9, text: "звонок на 9 с позже", shown: "+9 с" },
                { tag: "Home: the earliest", keys: [Qt.Key_Home, Qt.Key_Down], seconds: -300, text: "звонок на 300 с раньше", shown: "\u2212300 с" },
                { tag: "End: the latest", keys: [Qt.Key_End, Qt.Key_PageUp], seconds: 300, text: "звонок на 300 с позже", shown: "+300 с" },
                { tag: "Right, Left: back to on time", keys: [Qt.Key_Right, Qt.Key_Left], seconds: 0, text: "звонок вовремя", shown: "0 с" },
                { tag: "Left: a second early", keys: [Qt.Key_Left], seconds: -1, text: "звонок на 1 с раньше", shown: "\u22121 с" },
            ]
        }
        function test_bellOffsetByKeys(data) {
            openSettings()
            const slider = find(settings.contentItem, "bellOffsetSlider")
            compare(slider.Accessible.name, "Сдвиг звонков")
            compare(find(settings.contentItem, "bellOffsetText").text, "звонок вовремя")
            slider.forceActiveFocus(Qt.TabFocusReason)
            for (const key of data.keys)
                keyClick(key)
            compare(SchoolLife.bellOffsetSeconds, data.seconds)
            if (data.seconds !== 0)
                compare(fixture.storedSetting("bell_offset_seconds"), String(data.seconds))
            compare(slider.value, data.seconds)
            compare(find(settings.contentItem, "bellOffsetValue").text, data.shown)
            compare(find(settings.contentItem, "bellOffsetText").text, data.text)
            compare(slider.Accessible.description, data.text)
            verify(slider.activeFocus)
            // A change made elsewhere (the overlay's bell tap) shows too.
            SchoolLife.bellOffsetSeconds = 12
            compare(slider.value, 12)
        }

        function test_reminderChoicesByArrows() {
            openSettings()
            const names = [0, 1, 2, 3, 5].map(m => "reminderChoice" + m)
            const choice = name => find(settings.contentItem, name)
            compare(names.map(n => choice(n).text), ["Выключено", "За 1 мин", "За 2 мин", "За 3 мин", "За 5 мин"])
            compare(find(settings.contentItem, "reminderChoices").Accessible.name, "Напоминать перед уроком")
            compare(names.filter(n => choice(n).checked), ["reminderChoice0"])
            // Only the chosen row is a Tab stop; the arrows move the choice and the focus.
            compare(names.filter(n => choice(n).focusPolicy === Qt.StrongFocus), ["reminderChoice0"])
            choice("reminderChoice0").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(SchoolLife.lessonReminderMinutes, 2)
            compare(fixture.storedSetting("lesson_reminder_minutes"), "2")
            compare(focused(), "reminderChoice2")
            compare(names.filter(n => choice(n).checked), ["reminderChoice2"])
            // Past the last one nothing changes.
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(SchoolLife.lessonReminderMinutes, 5)
            compare(focused(), "reminderChoice5")
            keyClick(Qt.Key_Up)
            compare(SchoolLife.lessonReminderMinutes, 3)
        }

        function typeInto(name, text) {
            const field = find(settings.contentItem, name)
            field.forceActiveFocus(Qt.TabFocusReason)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            // QtTest types Latin keys only; Cyrillic goes in as an input method would.
            if (/^[0-9.a-z]*$/.test(text))
                for (const character of text)
                    keyClick(character)
            else
                field.insert(0, text)
        }

        function test_daysOffAddedByKeys_data() {
            return [
                { tag: "range with a name", start: "28.12.2026", end: "11.01.2027", name: "Зимние каникулы",
                  error: "", text: "28.12.2026 — 11.01.2027 · Зимние каникулы" },
                { tag: "one day, no end, single digits", start: "4.1.2027", end: "", name: "",
                  error: "", text: "04.01.2027" },
                { tag: "no such date", start: "31.02.2027", end: "", name: "", error: "Неверная дата",
                  field: "daysOffStart" },
                { tag: "not a date", start: "tomorrow", end: "", name: "", error: "Неверная дата",
                  field: "daysOffStart" },
                { tag: "nothing typed", start: "", end: "", name: "", error: "Неверная дата",
                  field: "daysOffStart" },
                { tag: "the end not a date", start: "28.12.2026", end: "11/01/2027", name: "",
                  error: "Неверная дата", field: "daysOffEnd" },
                { tag: "end before start", start: "11.01.2027", end: "28.12.2026", name: "", error: "Конец раньше начала",
                  field: "daysOffEnd" },
            ]
        }
        function test_daysOffAddedByKeys(data) {
            openSettings()
            typeInto("daysOffStartField", data.start)
            typeInto("daysOffEndField", data.end)
            typeInto("daysOffNameField", data.name)
            find(settings.contentItem, "addDaysOffButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const errors = ["daysOffStart", "daysOffEnd"].map(f => find(settings.contentItem, f + "Error"))
            // The form's own note is for a list that could not be saved.
            verify(!find(settings.contentItem, "daysOffError").visible)
            if (data.error.length > 0) {
                compare(SchoolLife.daysOff.length, 0)
                // Under the field at fault, which has the focus and reads it.
                compare(errors.map(e => e.visible), errors.map(e => e.objectName === data.field + "Error"))
                const error = find(settings.contentItem, data.field + "Error")
                compare(error.text, data.error)
                compare(error.Accessible.role, Accessible.AlertMessage)
                compare(focused(), data.field + "Field")
                const field = find(settings.contentItem, data.field + "Field")
                compare(field.Accessible.description, data.error)
                // Once the column has placed the error that has just come up.
                tryVerify(() => {
                    const below = error.mapToItem(field, 0, 0)
                    return below.y >= field.height && below.y <= field.height + 12
                }, 2000, "the error right under its field")
                // What was typed stays, to be put right.
                compare(find(settings.contentItem, "daysOffStartField").text, data.start)
                compare(fixture.storedSetting("days_off_v1"), undefined)
                return
            }
            compare(focused(), "addDaysOffButton")
            verify(!errors[0].visible && !errors[1].visible)
            compare(SchoolLife.daysOff.map(r => r.text), [data.text])
            // The list makes its rows as it lays itself out.
            tryVerify(() => findChild(settings.contentItem, "daysOffRow0") !== null)
            const row = find(settings.contentItem, "daysOffRow0")
            compare(visibleTexts(row, "").filter(t => t === data.text), [data.text])
            compare(find(settings.contentItem, "removeDaysOffButton0").Accessible.name, "Удалить: " + data.text)
            // The form is empty for the next one.
            compare(find(settings.contentItem, "daysOffStartField").text, "")
            compare(find(settings.contentItem, "daysOffNameField").text, "")
        }

        function test_errorGoesOnTheNextGoodEntry() {
            openSettings()
            typeInto("daysOffStartField", "99.99.2027")
            typeInto("daysOffEndField", "")
            const add = find(settings.contentItem, "addDaysOffButton")
            add.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(find(settings.contentItem, "daysOffStartError").visible)
            typeInto("daysOffStartField", "01.06.2027")
            add.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(!find(settings.contentItem, "daysOffStartError").visible)
            compare(SchoolLife.daysOff.length, 1)
        }

        function test_removingKeepsTheFocusInTheList() {
            compare(SchoolLife.addDaysOff("2026-12-28", "2027-01-11", "Зимние"), "")
            compare(SchoolLife.addDaysOff("2027-03-23", "2027-03-31", "Весенние"), "")
            compare(SchoolLife.addDaysOff("2027-05-01", "2027-05-01", ""), "")
            openSettings()
            // The middle one: its place goes to the next.
            const middle = find(settings.contentItem, "removeDaysOffButton1")
            compare(middle.Accessible.name, "Удалить: 23.03.2027 — 31.03.2027 · Весенние")
            middle.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(SchoolLife.daysOff.map(r => r.name), ["Зимние", ""])
            compare(focused(), "removeDaysOffButton1")
            compare(root.Window.activeFocusItem.Accessible.name, "Удалить: 01.05.2027")
            // The last one: the one before takes the focus.
            keyClick(Qt.Key_Space)
            compare(SchoolLife.daysOff.map(r => r.name), ["Зимние"])
            compare(focused(), "removeDaysOffButton0")
            // None left: the form does.
            keyClick(Qt.Key_Space)
            compare(SchoolLife.daysOff.length, 0)
            compare(focused(), "daysOffStartField")
        }

        // The rows the list has made now, by objectName.
        function madeRows(list) {
            const rows = []
            const children = list.contentItem.children
            for (let i = 0; i < children.length; ++i) {
                const name = children[i].objectName
                if (name.startsWith("daysOffRow") && name !== "daysOffRow-1")
                    rows.push(children[i])
            }
            return rows
        }

        // A long list opens at once: only a screenful of rows is made. The
        // time and memory are printed for the record, not asserted.
        function test_longListMakesOnlyAScreenfulOfRows_data() {
            return [
                { tag: "100 000 days off", count: 100000, nameLength: 0 },
                { tag: "a name of 10 M letters", count: 3, nameLength: 10 * 1024 * 1024 },
            ]
        }
        function test_longListMakesOnlyAScreenfulOfRows(data) {
            const before = fixture.residentMiB()
            const started = Date.now()
            fixture.storeManyDaysOff(data.count, data.nameLength)
            openSettings()
            waitForRendering(root)
            console.log("days off: %1 opened in %2 ms, resident memory %3 → %4 MiB"
                        .arg(data.tag).arg(Date.now() - started).arg(before.toFixed(0))
                        .arg(fixture.residentMiB().toFixed(0)))
            const list = find(settings.contentItem, "daysOffList")
            compare(list.count, data.count)
            const row = find(list, "daysOffRow0")
            verify(madeRows(list).length < 40, madeRows(list).length + " rows made")
            verify(list.height <= 320)
            // A name is cut as card titles are, and elided to a few lines.
            const text = visibleTexts(row, "")[0]
            verify(text.length <= 2100, "shown " + text.length + " characters")
            const button = find(row, "removeDaysOffButton0")
            compare(button.Accessible.name, "Удалить: " + text)
            if (data.nameLength > 0)
                verify(text.endsWith("…"))
        }

        // Tab, Shift+Tab and the arrows walk the rows by index, scrolling each
        // into view, on to the form after the last and back.
        function test_keysWalkTheListBeyondTheView() {
            fixture.storeManyDaysOff(30, 0)
            openSettings()
            const list = find(settings.contentItem, "daysOffList")
            verify(madeRows(list).length < 30)
            find(list, "removeDaysOffButton0").forceActiveFocus(Qt.TabFocusReason)
            for (let i = 1; i < 30; ++i) {
                keyClick(Qt.Key_Tab)
                compare(focused(), "removeDaysOffButton" + i)
            }
            compare(root.Window.activeFocusItem.Accessible.name, "Удалить: 30.01.2027")
            const last = root.Window.activeFocusItem
            const shown = last.mapToItem(list, 0, 0)
            verify(shown.y >= 0 && shown.y + last.height <= list.height + 1, "the focused row is in view")
            keyClick(Qt.Key_Tab)
            compare(focused(), "daysOffStartField")
            keyClick(Qt.Key_Backtab)
            compare(focused(), "removeDaysOffButton29")
            keyClick(Qt.Key_Up)
            compare(focused(), "removeDaysOffButton28")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down) // the last row: the arrow stays
            compare(focused(), "removeDaysOffButton29")
            // Removing the last row hands the focus to the one before.
            keyClick(Qt.Key_Space)
            compare(SchoolLife.daysOff.length, 29)
            compare(focused(), "removeDaysOffButton28")
        }

        // Entries of the stored list that cannot be read are named above it;
        // the others hold.
        function test_skippedEntriesAreNamed() {
            fixture.storeDaysOff('["2027-02-23","2027-13-01",{"start":"2027-03-08"}]')
            openSettings()
            const note = find(settings.contentItem, "daysOffSkipped")
            verify(note.visible)
            compare(note.textFormat, Text.PlainText)
            // No copy can be kept in this rig, and the note says so.
            compare(note.text, "Пропущено записей: 2 (не удалось прочитать: «2027-13-01», «{\"start\":\"2027-03-08\"}»). "
                               + "Копию прежнего списка сохранить не удалось.")
            compare(note.Accessible.name, note.text)
            compare(SchoolLife.daysOff.map(r => r.text), ["23.02.2027"])
            compare(madeRows(find(settings.contentItem, "daysOffList")).length, 1)
        }

        // ---- Только на сегодня ----

        function test_todayButtonOnlyOnTodaysTab() {
            verify(todayButton().visible)
            compare(todayButton().Accessible.name, "Только на сегодня…")
            // Another day chosen (Ctrl+2) while the button has the focus: the
            // first bell above takes it.
            todayButton().forceActiveFocus(Qt.TabFocusReason)
            ContentView.selectDay(1)
            verify(!findChild(editor, "todayOnlyButton").visible)
            compare(focused(), "firstBellPicker")
            // A change today stays on today's tab only.
            SchoolLife.setDayOffToday()
            compare(visibleTexts(editor, "todayNote"), [])
            ContentView.selectDay(0)
            compare(visibleTexts(editor, "todayNote"), ["Сегодня выходной"])
        }

        function test_sheetIsANamedDialogThatGivesTheFocusBack_data() {
            return [
                { tag: "Escape", close: "escape" },
                { tag: "Закрыть", close: "button" },
            ]
        }
        function test_sheetIsANamedDialogThatGivesTheFocusBack(data) {
            openToday()
            verify(SheetFlags.showingTodaySheet)
            verify(SheetFlags.showingSheet)
            compare(todaySheet.contentItem.parent.Accessible.name, "Только на сегодня")
            // The first control: the chosen lesson length, framed for the keyboard.
            compare(focused(), "shortLessonChoices_2")
            verify(root.Window.activeFocusItem.visualFocus)
            compare(root.Window.activeFocusItem.text, "Уроки по 40 мин")
            if (data.close === "escape") {
                keyClick(Qt.Key_Escape)
            } else {
                find(todaySheet.contentItem, "closeTodayButton").forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
            }
            closedTodayGivesFocusBack()
            compare(SchoolLife.todayOverrideKind, "")
        }

        function test_shortenedDay_data() {
            return [
                { tag: "35, breaks as they are", lessonKeys: [Qt.Key_Up], breakKeys: [], lesson: 35, brk: -1 },
                { tag: "30, breaks of 5", lessonKeys: [Qt.Key_Up, Qt.Key_Up], breakKeys: [Qt.Key_Down], lesson: 30, brk: 5 },
                { tag: "40, breaks of 15", lessonKeys: [], breakKeys: [Qt.Key_End, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down], lesson: 40, brk: 15 },
            ]
        }
        function test_shortenedDay(data) {
            openToday()
            for (const key of data.lessonKeys)
                keyClick(key)
            find(todaySheet.contentItem, "shortBreakChoices_0").forceActiveFocus(Qt.TabFocusReason)
            for (const key of data.breakKeys)
                keyClick(key)
            compare(todaySheet.lessonMinutes, data.lesson)
            compare(todaySheet.breakMinutes, data.brk)
            find(todaySheet.contentItem, "shortenTodayButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            closedTodayGivesFocusBack()
            compare(SchoolLife.todayOverrideKind, "shortened")
            compare(visibleTexts(editor, "todayNote"), ["Сегодня: сокращённые уроки"])
            // The stored week is left alone.
            compare(fixture.storedItems(0).map(i => i.minutes), [45, 10, 40])
            // The overlay tells the same, while tracking. Algebra now ends at 08:30 + lesson.
            startTracking(8, 31)
            compare(visibleTexts(overlay, "overlayDayNote"), ["Сегодня: сокращённые уроки"])
        }

        function test_cancelOneItem_data() {
            return [
                { tag: "free period", pull: false },
                { tag: "pulling the rest forward", pull: true },
            ]
        }
        function test_cancelOneItem(data) {
            openToday()
            const choice = find(todaySheet.contentItem, "cancelItemChoice0")
            compare(choice.text, "Алгебра")
            compare(find(todaySheet.contentItem, "cancelItemChoices").Accessible.name, "Что отменить")
            choice.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(focused(), "cancelItemChoice2")
            verify(find(todaySheet.contentItem, "cancelItemChoice2").checked)
            const pull = find(todaySheet.contentItem, "pullForwardSwitch")
            if (data.pull) {
                pull.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            }
            verify(pull.checked === data.pull)
            find(todaySheet.contentItem, "cancelItemButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            closedTodayGivesFocusBack()
            compare(SchoolLife.todayOverrideKind, "cancelled")
            compare(visibleTexts(editor, "todayNote"), ["Отменено: Физика"])
            const physics = card("Физика")
            verify(physics.cancelledToday)
            // A free period keeps Physics' time; pulled forward, it has none.
            compare(physics.Accessible.name, data.pull ? "Физика, 400, 40 мин, урок, отменено сегодня"
                                                       : "Физика, 09:25–10:05, 400, 40 мин, урок, отменено сегодня")
            verify(find(physics, "cardTitle").font.strikeout)
            verify(find(physics, "cancelledLabel").visible)
            const algebra = card("Алгебра")
            verify(!algebra.cancelledToday)
            compare(algebra.Accessible.name, "Алгебра, 08:30–09:15, 204, 45 мин, урок")
            // Without the times on the cards, as the card always read.
            ContentView.showsCardTimes = false
            compare(physics.Accessible.name, "Физика, отменено сегодня")
            compare(algebra.Accessible.name, "Алгебра")
            verify(!find(algebra, "cancelledLabel").visible)
            compare(fixture.storedItems(0).length, 3)
        }

        function test_dayOffAndUndo() {
            openToday()
            verify(!find(todaySheet.contentItem, "clearTodayButton").visible)
            find(todaySheet.contentItem, "dayOffTodayButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            closedTodayGivesFocusBack()
            compare(SchoolLife.todayOverrideKind, "dayOff")
            compare(visibleTexts(editor, "todayNote"), ["Сегодня выходной"])

            // "Отменить изменения на сегодня" shows while a change holds, and undoes it.
            openToday()
            const clear = find(todaySheet.contentItem, "clearTodayButton")
            verify(clear.visible)
            compare(clear.Accessible.name, "Отменить изменения на сегодня")
            clear.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            closedTodayGivesFocusBack()
            compare(SchoolLife.todayOverrideKind, "")
            compare(visibleTexts(editor, "todayNote"), [])
        }

        function test_holidayTodayIsSaid() {
            compare(SchoolLife.addDaysOff("2026-12-14", "2026-12-20", "Зимние"), "")
            compare(visibleTexts(editor, "todayNote"), ["Сегодня каникулы"])
            startTracking(8, 0)
            compare(visibleTexts(overlay, "overlayDayNote"), ["Сегодня каникулы"])
        }

        // ---- Defaults: nothing new shows but the two buttons ----

        function test_defaultsAddNoTextButTheButtons() {
            compare(visibleTexts(editor, "todayNote"), [])
            verify(todayButton().visible)
            // A quiet button, not the accent of the add-lesson one.
            compare(todayButton().tint, Theme.textSecondary)
            for (let i = 0; i < 3; ++i)
                verify(!find(editor, "scheduleCard" + i).cancelledToday)
            compare(visibleTexts(editor, "cancelledLabel"), [])
            startTracking(8, 40)
            verify(!find(overlay, "overlayDayNotes").visible)
            verify(!find(overlay, "calibrationNotice").visible)
            const bell = find(overlay, "bellRangButton")
            verify(bell.visible)
            compare(bell.Accessible.name, "Звонок прозвенел")
        }

        // ---- Звонок прозвенел ----

        function test_bellTapMovesTheNearestBellAndUndoGivesTheFocusBack() {
            startTracking(9, 14, 20)
            const bell = find(overlay, "bellRangButton")
            verify(bell.enabled)
            // Keyboard reachable: Shift+Tab from the stop button.
            compare(focused(), "overlayStopButton")
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            compare(focused(), "bellRangButton")
            keyClick(Qt.Key_Space)
            // The 09:15 bell rang 40 s early.
            compare(SchoolLife.bellOffsetSeconds, -40)
            compare(find(overlay, "calibrationText").text, "Звонок сдвинут: звонок на 40 с раньше")
            const undo = find(overlay, "undoCalibrationButton")
            verify(undo.visible)
            compare(undo.Accessible.name, "Отменить")
            keyClick(Qt.Key_Tab)
            compare(focused(), "undoCalibrationButton")
            keyClick(Qt.Key_Space)
            compare(SchoolLife.bellOffsetSeconds, 0)
            verify(!undo.visible)
            compare(focused(), "bellRangButton")
        }

        function test_undoNoticeEndsWithTheFocusOnTheBellButton() {
            startTracking(9, 14, 20)
            SchoolLife.bellRang()
            const undo = find(overlay, "undoCalibrationButton")
            undo.forceActiveFocus(Qt.TabFocusReason)
            verify(fixture.wakeSchoolLife())
            verify(!SchoolLife.canUndoCalibration)
            verify(!undo.visible)
            compare(SchoolLife.bellOffsetSeconds, -40)
            compare(focused(), "bellRangButton")
        }

        function test_bellTooFarChangesNothing() {
            startTracking(8, 50)
            find(overlay, "bellRangButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(SchoolLife.bellOffsetSeconds, 0)
            compare(find(overlay, "calibrationText").text, "Ближайший звонок дальше 5 минут — сдвиг не изменён")
            verify(find(overlay, "calibrationNotice").visible)
            verify(!find(overlay, "undoCalibrationButton").visible)
            compare(focused(), "bellRangButton")
        }

        function test_bellButtonRestsOnAnEmptyDay() {
            ContentView.selectDay(1)
            startTracking(9, 14, 20)
            verify(!SchoolLife.canCalibrate)
            verify(!find(overlay, "bellRangButton").enabled)
            compare(focused(), "overlayStopButton")
            // The Tab path skips it.
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(focused() !== "bellRangButton")
        }
    }
}
