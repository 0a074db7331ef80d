import QtQuick
import QtTest
import Korvalo

// The schedule editor driven as a user would: the empty day, cards and their
// controls, the day tabs, the first-bell picker and the buttons that open the
// sheets or start tracking.
Item {
    id: root
    width: 390
    height: 844

    EditorScreen {
        id: editor
        anchors.fill: parent
    }

    TextMetrics { id: emojiText }

    TestCase {
        id: tc
        name: "Editor"
        when: windowShown

        readonly property var algebra: ({ title: "Алгебра", room: "204", minutes: 45, icon: "triangle.fill" })
        readonly property var shortBreak: ({ title: "Перемена", lesson: false, minutes: 10, icon: "cup.and.saucer.fill" })
        readonly property var russian: ({ title: "Русский язык", minutes: 40, icon: "book.fill" })

        function init() {
            fixture.reset()
            waitForRendering(editor)
        }
        function cleanup() {
            root.width = 390
            // The fixture starts every screen with motion still; the tests of
            // an animation turn it on for themselves.
            MotionSwitch.still = true
            // A failed check must not leave the wheels open over the next test.
            const popup = findChild(editor, "firstBellPopup")
            if (popup)
                popup.close()
        }

        function find(name, parent) {
            const item = findChild(parent || editor, name)
            verify(item !== null, "no item named " + name)
            return item
        }
        // Puts Monday's items in the store and waits until their cards are built.
        function showMonday(items) {
            fixture.setDay(0, 8, 30, items)
            const list = find("scheduleList")
            tryCompare(list, "count", items.length)
            verify(waitForItemPolished(list))
        }

        // The card at a position, once the list has laid it out.
        function card(index) {
            const list = find("scheduleList")
            // The list lays out the newest change (making and removing cards) before drawing.
            verify(waitForItemPolished(list))
            tryVerify(() => list.itemAtIndex(index) !== null, 2000, "no card at " + index)
            return list.itemAtIndex(index)
        }
        function titleAt(index) {
            const c = find("scheduleList").itemAtIndex(index)
            return c ? c.title : undefined
        }
        function titles() { return fixture.storedItems(0).map(item => item.title) }
        // Whether an item exists and shows; parts built only when needed may not exist.
        function shown(name) {
            const item = findChild(editor, name)
            return item !== null && item.visible
        }
        function clickCenter(item) {
            verify(item.visible && item.width > 0 && item.height > 0, "cannot click " + item.objectName)
            mouseClick(item)
        }

        function test_emptyDayShowsEmptyCardAndDisablesStart() {
            verify(shown("emptyScheduleCard"))
            compare(find("scheduleList").count, 0)
            const start = find("startButton")
            verify(!start.enabled)

            clickCenter(start)
            verify(!ContentView.isTrackingActive)
            compare(fixture.haptics(), [])
        }

        function test_firstItemReplacesEmptyCardAndEnablesStart() {
            showMonday([algebra])
            verify(!shown("emptyScheduleCard"))
            verify(find("startButton").enabled)

            const first = card(0)
            compare(find("cardTitle", first).text, "Алгебра")
            verify(find("roomChip", first).visible)
            verify(!find("roomPlaceholder", first).visible)
            compare(find("typeLabel", first).text, "УРОК")
            compare(find("durationLabel", first).Accessible.name, "⏱ 45 мин")
        }

        function test_durationBadgeShowsTheStopwatchAndMinutes_data() {
            return [
                { tag: "45", minutes: 45 },
                { tag: "5", minutes: 5 },
                { tag: "120, no grouping", minutes: 120 },
            ]
        }
        function test_durationBadgeShowsTheStopwatchAndMinutes(data) {
            showMonday([{ title: "Алгебра", room: "204", minutes: data.minutes, icon: "triangle.fill" }])
            const label = find("durationLabel", card(0))
            const sign = find("stopwatchSign", card(0))
            const full = "⏱ " + data.minutes + " мин"
            compare(label.Accessible.name, full)
            compare(label.text, " " + data.minutes + " мин")
            tryCompare(sign, "status", Image.Ready)
            verify(sign.visible && sign.width > 0 && sign.height > 0)
            // The sign takes the room of the emoji glyph: the badge is exactly
            // as wide as the whole text set with the emoji font would be.
            emojiText.font = label.font
            emojiText.text = full
            fuzzyCompare(label.implicitWidth, emojiText.advanceWidth, 0.01)
        }

        function test_cardShowsWhatItsItemIs_data() {
            return [
                { tag: "lesson with room", item: algebra, chip: true, placeholder: false, label: "УРОК", accentStripe: true },
                { tag: "lesson without room", item: russian, chip: false, placeholder: true, label: "УРОК", accentStripe: true },
                { tag: "break", item: shortBreak, chip: false, placeholder: false, label: "ПЕРЕМЕНА", accentStripe: false },
                { tag: "break with a stored room", item: { title: "Перемена", lesson: false, room: "1", minutes: 5 },
                  chip: false, placeholder: false, label: "ПЕРЕМЕНА", accentStripe: false },
                { tag: "lesson with an empty room", item: { title: "Физика", room: "", minutes: 45 },
                  chip: true, placeholder: false, label: "УРОК", accentStripe: true },
            ]
        }
        function test_cardShowsWhatItsItemIs(data) {
            showMonday([data.item])
            const first = card(0)
            compare(find("roomChip", first).visible, data.chip)
            compare(find("roomPlaceholder", first).visible, data.placeholder)
            compare(find("typeLabel", first).text, data.label)
            const stripe = find("stripe", first).stripeColor
            if (data.accentStripe) {
                verify(Qt.colorEqual(stripe, Theme.buttonAccent))
            } else {
                const faded = Theme.alpha(Theme.textSecondary, 0.5)
                verify(Qt.colorEqual(stripe, faded), "break stripe " + stripe)
            }
        }

        function test_moveControlsAreDimmedAndDisabledAtTheEnds_data() {
            return [
                { tag: "single item", count: 1, index: 0, up: false, down: false },
                { tag: "first of three", count: 3, index: 0, up: false, down: true },
                { tag: "middle of three", count: 3, index: 1, up: true, down: true },
                { tag: "last of three", count: 3, index: 2, up: true, down: false },
            ]
        }
        function test_moveControlsAreDimmedAndDisabledAtTheEnds(data) {
            showMonday([algebra, shortBreak, russian].slice(0, data.count))
            const c = card(data.index)
            const up = find("moveUpButton", c)
            const down = find("moveDownButton", c)
            const del = find("deleteButton", c)
            compare(up.enabled, data.up)
            compare(down.enabled, data.down)
            verify(del.enabled, "delete is never disabled")
            fuzzyCompare(find("controlIcon", up).opacity, data.up ? 1 : 0.2, 0.001)
            fuzzyCompare(find("controlIcon", down).opacity, data.down ? 1 : 0.2, 0.001)
            fuzzyCompare(find("controlIcon", del).opacity, 1, 0.001)

            // A disabled control does not react at all.
            const before = titles()
            if (!data.up)
                clickCenter(up)
            if (!data.down)
                clickCenter(down)
            compare(titles(), before)
            compare(fixture.haptics(), [])
        }

        function test_moveDownTakesTheCardAlongAndRestylesTheEnds() {
            showMonday([algebra, shortBreak, russian])
            const ids = fixture.storedItems(0).map(item => item.id)

            clickCenter(find("moveDownButton", card(0)))
            compare(titles(), ["Перемена", "Алгебра", "Русский язык"])
            compare(fixture.storedItems(0).map(item => item.id), [ids[1], ids[0], ids[2]])
            compare(fixture.haptics(), ["light"])

            // The card at the top now shows the break, with the top card's controls.
            tryVerify(() => titleAt(0) === "Перемена", 2000, "the break's card is on top")
            verify(!find("moveUpButton", card(0)).enabled)
            verify(find("moveUpButton", card(1)).enabled)
        }

        function test_cardsSlideToTheirNewPlacesOnAMoveButNotOnAnAdd() {
            MotionSwitch.still = false
            showMonday([algebra, shortBreak, russian])
            const moving = card(0)
            const from = moving.y
            // Below the card that takes its place (cards differ in height).
            const to = card(1).y - moving.height + card(1).height
            clickCenter(find("moveDownButton", moving))
            // The same card travels, through the places in between.
            tryVerify(() => moving.y > from && moving.y < to, 1000, "the card is on its way")
            tryCompare(moving, "y", to)
            compare(moving.title, "Алгебра")

            // A new item carries no animation: its card is there at once.
            ItemDraft.newLessonTitle = "Физика"
            ContentView.createLesson()
            tryCompare(find("scheduleList"), "count", 4)
            compare(card(3).opacity, 1)
        }

        function test_moveUpFromTheLastPosition() {
            showMonday([algebra, shortBreak, russian])
            clickCenter(find("moveUpButton", card(2)))
            compare(titles(), ["Алгебра", "Русский язык", "Перемена"])
            compare(fixture.haptics(), ["light"])
            tryVerify(() => titleAt(2) === "Перемена", 2000, "the break's card is last")
            verify(!find("moveDownButton", card(2)).enabled)
        }

        function test_deleteRemovesTheCardAndTheLastDeleteEmptiesTheDay() {
            showMonday([algebra, shortBreak])
            clickCenter(find("deleteButton", card(1)))
            compare(titles(), ["Алгебра"])
            compare(fixture.haptics(), ["medium"])
            tryCompare(find("scheduleList"), "count", 1)

            clickCenter(find("deleteButton", card(0)))
            compare(titles(), [])
            tryVerify(() => shown("emptyScheduleCard"), 2000, "the empty card is back")
            verify(!find("startButton").enabled)
        }

        // The add buttons follow the last card, or the empty card once the
        // day is empty again, 25 below it and clear of the bottom panel.
        function test_addButtonsFollowTheDay_data() {
            return [
                { tag: "one card deleted", items: 1, scroll: false },
                { tag: "a long day emptied from its end", items: 40, scroll: true },
            ]
        }
        function test_addButtonsFollowTheDay(data) {
            fixture.fillDay(0, data.items)
            const list = find("scheduleList")
            tryCompare(list, "count", data.items)
            if (data.scroll)
                list.positionViewAtEnd()
            const below = item => {
                const addLesson = find("addLessonButton")
                return addLesson.mapToItem(list, 0, 0).y - item.mapToItem(list, 0, item.height).y
            }
            compare(below(card(data.items - 1)), 25)

            fixture.setDay(0, 8, 30, [])
            tryVerify(() => shown("emptyScheduleCard"))
            verify(waitForItemPolished(list))
            verify(waitForItemPolished(list.footerItem))
            compare(below(find("emptyScheduleCard")), 25)
            const addLesson = find("addLessonButton")
            verify(addLesson.mapToItem(list, 0, addLesson.height).y <= list.height - find("bottomPanel").height)
            clickCenter(addLesson)
            verify(SheetFlags.showingAddLessonSheet)

            // Cards of the next day start right under the header again.
            SheetFlags.showingAddLessonSheet = false
            fixture.setDay(0, 8, 30, [algebra, shortBreak])
            tryCompare(list, "count", 2)
            const header = list.headerItem
            compare(card(0).mapToItem(list, 0, 0).y - header.mapToItem(list, 0, header.height).y, 0)
            compare(below(card(1)), 25)
        }

        function test_dayTabSelectsItsDayAndMovesTheUnderline() {
            fixture.setDay(2, 9, 0, [russian])
            const wednesday = find("dayTab2")
            const monday = find("dayTab0")
            verify(monday.checked)
            clickCenter(wednesday)
            compare(ContentView.selectedDayIndex, 2)
            compare(fixture.haptics(), ["light"])
            verify(wednesday.checked)
            verify(!monday.checked)
            tryCompare(find("underline", wednesday), "opacity", 1)
            tryCompare(find("underline", monday), "opacity", 0)
            // Every tab keeps its underline's height, so the row stays even.
            compare(find("underline", monday).height, 3)
            tryCompare(find("scheduleList"), "count", 1)
            compare(find("cardTitle", card(0)).text, "Русский язык")
            compare(find("firstBellPicker").text, "09:00")
        }

        function test_switchingDaysGivesEveryCardTheControlsOfItsPosition() {
            showMonday([algebra])
            fixture.setDay(2, 9, 0, [russian, shortBreak, algebra])
            mouseClick(find("dayTab2"))
            tryCompare(find("scheduleList"), "count", 3)
            const expected = [[false, true], [true, true], [true, false]]
            for (let i = 0; i < 3; ++i) {
                compare(find("moveUpButton", card(i)).enabled, expected[i][0], "move up of card " + i)
                compare(find("moveDownButton", card(i)).enabled, expected[i][1], "move down of card " + i)
            }
        }

        function test_firstBellPickerHandsEveryChangeToTheDay() {
            const picker = find("firstBellPicker")
            compare(picker.text, "08:30")
            clickCenter(picker)
            const popup = find("firstBellPopup", picker)
            tryCompare(popup, "opened", true)
            const hours = find("hourTumbler", picker)
            const minutes = find("minuteTumbler", picker)
            compare(hours.currentIndex, 8)
            compare(minutes.currentIndex, 30)
            // What the wheels draw in their middle band is the time, too.
            tryVerify(() => middleNumber(hours) !== null && middleNumber(hours).text === "08")
            compare(middleNumber(minutes).text, "30")

            hours.currentIndex = 9
            compare(picker.text, "09:30")
            compare(fixture.haptics(), ["light"])

            // The keyboard moves one step at a time, each step a change.
            minutes.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(picker.text, "09:31")
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(picker.text, "09:29")
            compare(fixture.haptics(), ["light", "light", "light", "light"])

            keyClick(Qt.Key_Escape)
            tryCompare(popup, "opened", false)
            compare(picker.text, "09:29")
        }

        // The keys that close the wheels leave the time shown and give focus
        // back to the picker, so the next Tab goes on from there.
        function test_timePickerClosesByKeyAndFocusComesBack_data() {
            return [
                { tag: "Escape", key: Qt.Key_Escape },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Enter", key: Qt.Key_Enter },
                { tag: "Space", key: Qt.Key_Space },
            ]
        }
        function test_timePickerClosesByKeyAndFocusComesBack(data) {
            const picker = find("firstBellPicker")
            picker.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            const popup = find("firstBellPopup", picker)
            tryCompare(popup, "opened", true)
            const minutes = find("minuteTumbler", picker)
            keyClick(Qt.Key_Tab)
            tryVerify(() => minutes.activeFocus, 1000, "Tab goes from the hours to the minutes")
            keyClick(Qt.Key_Down)
            compare(picker.text, "08:31")
            keyClick(data.key)
            tryCompare(popup, "visible", false)
            compare(picker.text, "08:31")
            compare(root.Window.activeFocusItem, picker)
        }

        // Digits typed on the picker (or on a wheel) go into the wheels' field;
        // Enter hands the text to the screen state. A time that is taken closes
        // the wheels with focus back on the picker; a refused one stays in the
        // field with the reason beside it, and the first bell stays as it was.
        function test_firstBellIsTyped_data() {
            return [
                { tag: "four digits", keys: "0800", text: "08:00", problem: "" },
                { tag: "three digits", keys: "745", text: "07:45", problem: "" },
                { tag: "colon", keys: "9:05", text: "09:05", problem: "" },
                { tag: "dot", keys: "08.15", text: "08:15", problem: "" },
                { tag: "from a wheel", keys: "1230", onWheel: true, text: "12:30", problem: "" },
                { tag: "no hour 25", keys: "25:00", text: "08:30", problem: "Нет такого времени: часы — от 00 до 23" },
                { tag: "no minute 60", keys: "0860", text: "08:30", problem: "Нет такого времени: минуты — от 00 до 59" },
                { tag: "one-digit minute", keys: "8:5", text: "08:30", problem: "Введите время как 08:00 или 0800" },
            ]
        }
        function test_firstBellIsTyped(data) {
            const picker = find("firstBellPicker")
            picker.forceActiveFocus(Qt.TabFocusReason)
            if (data.onWheel) {
                keyClick(Qt.Key_Space)
                tryCompare(find("firstBellPopup", picker), "opened", true)
                tryVerify(() => find("hourTumbler", picker).activeFocus)
            }
            for (const key of data.keys)
                keyClick(key)
            const popup = find("firstBellPopup", picker)
            const field = find("firstBellField", picker)
            tryVerify(() => field.activeFocus, 1000, "the typed digits go into the field")
            compare(field.text, data.keys)
            // Nothing changes before Enter.
            compare(picker.text, "08:30")
            compare(fixture.haptics(), [])

            keyClick(Qt.Key_Return)
            compare(picker.text, data.text)
            compare(fixture.storedItems(0).length, 0)
            const problem = find("firstBellProblem", picker)
            if (data.problem === "") {
                tryCompare(popup, "visible", false)
                compare(root.Window.activeFocusItem, picker)
                compare(fixture.haptics(), ["light"])
                return
            }
            // Refused: the wheels stay open on the old time, the field keeps
            // the text and says why, to the eye and to the screen reader.
            verify(popup.opened)
            verify(field.activeFocus)
            compare(field.text, data.keys)
            verify(problem.visible)
            compare(problem.text, data.problem)
            compare(problem.Accessible.role, Accessible.AlertMessage)
            compare(field.Accessible.description, data.problem)
            compare(find("hourTumbler", picker).currentIndex, 8)
            compare(fixture.haptics(), [])

            // Typing again clears the reason; a good time then goes through.
            keyClick(Qt.Key_Backspace)
            verify(!problem.visible)
            field.selectAll()
            for (const key of "0715")
                keyClick(key)
            keyClick(Qt.Key_Enter)
            tryCompare(popup, "visible", false)
            compare(picker.text, "07:15")
            compare(root.Window.activeFocusItem, picker)

            // Opened again, the field starts empty and the hours have the focus.
            keyClick(Qt.Key_Space)
            tryCompare(popup, "opened", true)
            tryVerify(() => find("hourTumbler", picker).activeFocus)
            compare(field.text, "")
            verify(!problem.visible)
        }

        // Escape in the field closes the wheels and takes nothing typed.
        function test_escapeLeavesTheTypedTimeUntaken() {
            const picker = find("firstBellPicker")
            picker.forceActiveFocus(Qt.TabFocusReason)
            for (const key of "0900")
                keyClick(key)
            const popup = find("firstBellPopup", picker)
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            compare(picker.text, "08:30")
            compare(root.Window.activeFocusItem, picker)
        }

        // The number drawn in a wheel's middle band, found by where it is on
        // screen rather than by the wheel's own account.
        function middleNumber(wheel) {
            const middle = wheel.mapToItem(null, wheel.width / 2, wheel.height / 2)
            const search = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    if (child.visible && typeof child.text === "string" && child.text.length === 2) {
                        const centre = child.mapToItem(null, child.width / 2, child.height / 2)
                        if (Math.abs(centre.y - middle.y) < child.height / 4)
                            return child
                    }
                    const inner = search(child)
                    if (inner)
                        return inner
                }
                return null
            }
            return search(wheel.contentItem)
        }

        // A click on a number turns its wheel there and the number then sits
        // in the middle band; while the wheels are open the editor behind them
        // is out of reach, as under a sheet.
        function test_timePickerTurnsToAClickedNumber_data() {
            return [
                { tag: "two below", wheel: "hourTumbler", rows: 2, text: "10:30", shown: "10" },
                { tag: "one above", wheel: "hourTumbler", rows: -1, text: "07:30", shown: "07" },
                { tag: "minutes, two above", wheel: "minuteTumbler", rows: -2, text: "08:28", shown: "28" },
            ]
        }
        function test_timePickerTurnsToAClickedNumber(data) {
            const picker = find("firstBellPicker")
            clickCenter(picker)
            const popup = find("firstBellPopup", picker)
            tryCompare(popup, "opened", true)
            verify(SheetFlags.showingSheet, "the wheels count as a sheet")
            const wheel = find(data.wheel, picker)
            const row = wheel.height / wheel.visibleItemCount
            mouseClick(wheel, wheel.width / 2, wheel.height / 2 + data.rows * row)
            tryCompare(wheel, "moving", false)
            compare(picker.text, data.text)
            tryVerify(() => middleNumber(wheel) === wheel.currentItem, 2000, "the wheel settles on its number")
            compare(middleNumber(wheel).text, data.shown, "the clicked number is in the middle band")
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            verify(!SheetFlags.showingSheet)
            compare(root.Window.activeFocusItem, picker)
        }

        // The mouse wheel turns the wheel under it, one number per notch,
        // down to the larger numbers; a touchpad's small steps add up.
        function test_timePickerTurnsWithTheMouseWheel_data() {
            return [
                { tag: "one notch down", steps: [-120], text: "09:30" },
                { tag: "one notch up", steps: [120], text: "07:30" },
                { tag: "two notches down", steps: [-240], text: "10:30" },
                { tag: "half steps add up", steps: [60, 60], text: "07:30" },
                { tag: "a half step alone", steps: [-60], text: "08:30" },
            ]
        }
        function test_timePickerTurnsWithTheMouseWheel(data) {
            const picker = find("firstBellPicker")
            clickCenter(picker)
            const popup = find("firstBellPopup", picker)
            tryCompare(popup, "opened", true)
            const hours = find("hourTumbler", picker)
            for (const step of data.steps)
                mouseWheel(hours, hours.width / 2, hours.height / 2, 0, step)
            tryCompare(hours, "moving", false)
            compare(picker.text, data.text)
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
        }

        // After a move or a delete, focus stays with the pupil: on the moved
        // card's same button (or its other one once the card reached an end),
        // on the neighbouring card itself after a delete (a second Return
        // then opens it rather than deleting again), on "Добавить урок" once
        // the day is empty.
        function test_focusStaysWithTheCardAfterMoveAndDelete_data() {
            return [
                { tag: "down within the day", count: 3, index: 0, button: "moveDownButton",
                  card: 1, focus: "moveDownButton", titles: ["Перемена", "Алгебра", "Русский язык"] },
                { tag: "down to the end", count: 3, index: 1, button: "moveDownButton",
                  card: 2, focus: "moveUpButton", titles: ["Алгебра", "Русский язык", "Перемена"] },
                { tag: "up within the day", count: 3, index: 2, button: "moveUpButton",
                  card: 1, focus: "moveUpButton", titles: ["Алгебра", "Русский язык", "Перемена"] },
                { tag: "up to the top", count: 3, index: 1, button: "moveUpButton",
                  card: 0, focus: "moveDownButton", titles: ["Перемена", "Алгебра", "Русский язык"] },
                { tag: "delete in the middle", count: 3, index: 1, button: "deleteButton",
                  card: 1, focus: "card", titles: ["Алгебра", "Русский язык"] },
                { tag: "delete the last", count: 3, index: 2, button: "deleteButton",
                  card: 1, focus: "card", titles: ["Алгебра", "Перемена"] },
                { tag: "delete the only one", count: 1, index: 0, button: "deleteButton",
                  card: -1, focus: "addLessonButton", titles: [] },
            ]
        }
        function test_focusStaysWithTheCardAfterMoveAndDelete(data) {
            showMonday([algebra, shortBreak, russian].slice(0, data.count))
            find(data.button, card(data.index)).forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(titles(), data.titles)
            const expected = data.card < 0 ? find(data.focus)
                           : data.focus === "card" ? card(data.card) : find(data.focus, card(data.card))
            tryVerify(() => root.Window.activeFocusItem === expected, 2000,
                      "focus on " + data.focus + " of card " + data.card + ", not "
                      + (root.Window.activeFocusItem ? root.Window.activeFocusItem.objectName : "nothing"))
            if (data.card >= 0)
                compare(card(data.card).title, data.titles[data.card])
            verify(expected.visualFocus, "the focus frame shows")
        }

        // Activating a card opens its item's sheet filled with it, to change
        // it in place: a click, Enter, Space or the press action; the card's
        // own controls keep doing only their own thing.
        function test_activatingACardOpensItsSheetFilled_data() {
            return [
                { tag: "click a lesson", index: 0, how: "click", flag: "showingAddLessonSheet" },
                { tag: "Return on a lesson", index: 0, how: "return", flag: "showingAddLessonSheet" },
                { tag: "Enter on a lesson", index: 0, how: "enter", flag: "showingAddLessonSheet" },
                { tag: "Space on a break", index: 1, how: "space", flag: "showingAddBreakSheet" },
                { tag: "press action on a break", index: 1, how: "press", flag: "showingAddBreakSheet" },
            ]
        }
        function test_activatingACardOpensItsSheetFilled(data) {
            showMonday([algebra, { title: "Перемена", lesson: false, minutes: 15, icon: "cup.and.saucer.fill" }])
            const target = card(data.index)
            compare(target.Accessible.role, Accessible.Button)
            if (data.how === "click") {
                mouseClick(target, 90, 10)
            } else if (data.how === "press") {
                target.Accessible.pressAction()
            } else {
                target.forceActiveFocus(Qt.TabFocusReason)
                keyClick(data.how === "space" ? Qt.Key_Space : data.how === "enter" ? Qt.Key_Enter : Qt.Key_Return)
            }
            verify(SheetFlags[data.flag], data.flag)
            verify(ItemDraft.editing)
            if (data.index === 0) {
                compare(ItemDraft.newLessonTitle, "Алгебра")
                compare(ItemDraft.newLessonRoom, "204")
                compare(ItemDraft.newLessonIcon, "triangle.fill")
            } else {
                compare(ItemDraft.newBreakDuration, 15)
            }
            verify(target.activeFocus, "the card keeps the focus for the sheet to give back")
        }

        function test_cardControlsDoNotOpenTheSheet_data() {
            return [
                { tag: "move down", button: "moveDownButton", titles: ["Перемена", "Алгебра"] },
                { tag: "delete", button: "deleteButton", titles: ["Перемена"] },
            ]
        }
        function test_cardControlsDoNotOpenTheSheet(data) {
            showMonday([algebra, shortBreak])
            clickCenter(find(data.button, card(0)))
            compare(titles(), data.titles)
            verify(!SheetFlags.showingSheet)
        }

        // After an edit the notice says what was done, above the panel, and
        // its "Вернуть" (reached by Tab) takes it back: the deleted lesson is
        // there again with its id, and the focus is on its card.
        function test_noticeOffersTheDeleteBack() {
            showMonday([algebra, shortBreak, russian])
            const ids = fixture.storedItems(0).map(item => item.id)
            const notice = find("undoNotice")
            verify(!notice.visible)
            find("deleteButton", card(0)).forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(titles(), ["Перемена", "Русский язык"])
            verify(notice.visible)
            compare(find("undoNoticeText").text, "Удалено: Алгебра")
            compare(find("undoNoticeText").Accessible.role, Accessible.AlertMessage)
            const panel = find("bottomPanel")
            verify(notice.mapToItem(editor, 0, notice.height).y <= panel.mapToItem(editor, 0, 0).y,
                   "the notice ends above the panel")

            // From the add buttons below the day, Tab reaches "Вернуть" before the panel.
            find("addBreakButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            const undo = find("undoButton")
            compare(root.Window.activeFocusItem, undo)
            keyClick(Qt.Key_Return)
            compare(fixture.storedItems(0).map(item => item.id), ids)
            verify(!notice.visible)
            tryVerify(() => root.Window.activeFocusItem === card(0), 2000, "focus on the restored card")
            verify(!ContentView.canUndo)
            verify(ContentView.canRedo)
        }

        // The notice goes when its time is up (the test fires the timer, it
        // does not wait), and stays while the keyboard is on "Вернуть".
        function test_noticeGoesWhenItsTimeIsUp() {
            showMonday([algebra, shortBreak])
            const notice = find("undoNotice")
            compare(notice.showFor, 8000)
            clickCenter(find("moveDownButton", card(0)))
            compare(find("undoNoticeText").text, "Перемещено: Алгебра")
            verify(notice.hideTimer.running)
            find("undoButton").forceActiveFocus(Qt.TabFocusReason)
            verify(!notice.hideTimer.running, "paused while the focus is on Вернуть")
            find("addLessonButton").forceActiveFocus(Qt.TabFocusReason)
            verify(notice.hideTimer.running)
            notice.hideTimer.triggered()
            verify(!notice.visible)
            compare(titles(), ["Перемена", "Алгебра"])
        }

        function test_buttonsOpenTheSheets_data() {
            return [
                { tag: "add lesson", button: "addLessonButton", flag: "showingAddLessonSheet" },
                { tag: "add break", button: "addBreakButton", flag: "showingAddBreakSheet" },
                { tag: "about", button: "infoButton", flag: "showingInfoSheet" },
                { tag: "settings", button: "settingsButton", flag: "showingSettingsSheet" },
            ]
        }
        function test_buttonsOpenTheSheets(data) {
            clickCenter(find(data.button))
            verify(SheetFlags[data.flag])
            compare(fixture.haptics(), ["light"])
        }

        function test_keyboardReachesAndActivatesControls() {
            showMonday([algebra])
            const info = find("infoButton")
            info.forceActiveFocus(Qt.TabFocusReason)
            verify(info.activeFocus)
            keyClick(Qt.Key_Return)
            verify(SheetFlags.showingInfoSheet)

            // Tab walks from the info button through the tabs to the card's controls.
            const seen = []
            for (let i = 0; i < 12; ++i) {
                keyClick(Qt.Key_Tab)
                const focused = root.Window.activeFocusItem
                seen.push(focused ? focused.objectName : "")
            }
            verify(seen.indexOf("dayTab0") >= 0, seen)
            verify(seen.indexOf("firstBellPicker") >= 0, seen)
            verify(seen.indexOf("deleteButton") >= 0, seen)
            verify(seen.indexOf("moveUpButton") < 0, "the disabled move-up control takes no focus")

            find("dayTab3").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(ContentView.selectedDayIndex, 3)
        }

        function test_focusedControlIsScrolledIntoView() {
            showMonday([algebra, shortBreak, russian, algebra, shortBreak, russian])
            const scroller = find("scheduleList")
            compare(scroller.contentY, scroller.originY)
            const lastDelete = find("deleteButton", card(5))
            lastDelete.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => scroller.contentY > scroller.originY)
            // Its whole height shows above the bottom panel.
            const top = lastDelete.mapToItem(scroller, 0, 0).y
            verify(top >= 0 && top + lastDelete.height <= scroller.height - find("bottomPanel").height,
                   "delete control at " + top)
        }

        // Header, first bell, cards and add buttons keep their insets and shares
        // of the width whatever the window's width.
        function test_layoutFollowsTheWindowWidth_data() {
            return [
                { tag: "narrowest window", width: 360 },
                { tag: "phone", width: 390 },
                { tag: "wide window", width: 700 },
                { tag: "desktop", width: 1200 },
            ]
        }
        function test_layoutFollowsTheWindowWidth(data) {
            showMonday([algebra, shortBreak, russian])
            root.width = data.width
            verify(waitForItemPolished(find("scheduleList")))
            const left = item => item.mapToItem(editor, 0, 0).x
            const right = item => item.mapToItem(editor, item.width, 0).x
            // Everything keeps to a centred column at most 600 wide.
            const column = Math.min(data.width, 600)
            const x0 = Math.round((data.width - column) / 2)
            const x1 = x0 + column

            // The info button 20 from the right edge, the gear as large 8 before
            // it; the title centred in the room left of them.
            const info = find("infoButton")
            const gear = find("settingsButton")
            const title = find("appTitle")
            compare(right(info), x1 - 20)
            compare(right(gear), left(info) - 8)
            compare([gear.width, gear.height, gear.y], [info.width, info.height, info.y])
            fuzzyCompare(left(title) + title.width / 2, (x0 + 20 + left(gear) - 8) / 2, 0.5)

            // The first-bell picker 20 inside its card; the texts end 8 before it.
            const picker = find("firstBellPicker")
            compare(right(picker), x1 - 16 - 20)
            compare(right(find("firstBellTexts")), left(picker) - 8)

            // Every card: controls 12 from its right edge. With the times on the
            // cards, the texts end 16 before the controls and the duration badge
            // sits among them, under the title; without, the duration badge is
            // 16 before the controls, the texts end 16 before the badge, all
            // centred in the row.
            for (let i = 0; i < 3; ++i) {
                const c = card(i)
                const controls = find("moveUpButton", c)
                const badge = find("durationBadge", c)
                const cardTitle = find("cardTitle", c)
                compare(left(c), x0 + 16)
                compare(right(c), x1 - 16)
                compare(right(controls), right(c) - 12)
                compare(right(cardTitle), left(controls) - 16)
                verify(left(badge) >= left(cardTitle) && right(badge) <= right(cardTitle), "badge among the texts")
                verify(badge.mapToItem(c, 0, 0).y >= cardTitle.mapToItem(c, 0, cardTitle.height).y,
                       "badge under the title in card " + i)
            }
            ContentView.showsCardTimes = false
            verify(waitForItemPolished(find("scheduleList")))
            for (let i = 0; i < 3; ++i) {
                const c = card(i)
                const controls = find("moveUpButton", c)
                const badge = find("durationBadge", c)
                const cardTitle = find("cardTitle", c)
                compare(right(controls), right(c) - 12)
                compare(right(badge), left(controls) - 16)
                compare(right(cardTitle), left(badge) - 16)
                const middle = item => item.mapToItem(c, 0, item.height / 2).y
                verify(Math.abs(middle(badge) - c.height / 2) <= 0.5, "badge off centre in card " + i)
            }

            // The add buttons share the row equally (to a pixel), 15 apart, 16
            // from the edges; where their labels do not fit side by side they
            // stack, 15 apart, each the row's width.
            const addLesson = find("addLessonButton")
            const addBreak = find("addBreakButton")
            verify(Math.abs(addLesson.width - addBreak.width) <= 1,
                   "add buttons " + addLesson.width + " and " + addBreak.width + " wide")
            compare(left(addLesson), x0 + 16)
            compare(right(addBreak), x1 - 16)
            const top = item => item.mapToItem(editor, 0, 0).y
            if (top(addBreak) === top(addLesson))
                compare(left(addBreak) - right(addLesson), 15)
            else
                compare([left(addBreak), top(addBreak) - top(addLesson) - addLesson.height], [x0 + 16, 15])

            // The start button 24 inside the column.
            const start = find("startButton")
            compare([left(start), right(start)], [x0 + 24, x1 - 24])

            // The scrolling day reaches down to the bottom edge.
            const scroller = find("scheduleList")
            compare(scroller.mapToItem(editor, 0, scroller.height).y, editor.height)
        }

        // Every text item in `item`'s tree.
        function textsIn(item) {
            let found = []
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.textFormat !== undefined && child.text !== undefined)
                    found.push(child)
                found = found.concat(textsIn(child))
            }
            return found
        }
        // Waits until a picture fetched the ordinary way has reached the web
        // server, then gives back what else reached it before.
        function requestsBeforeMarker() {
            const marker = Qt.createQmlObject('import QtQuick; Image { source: "' + httpRecorder.base + '/marker.png" }',
                                              root)
            tryVerify(() => httpRecorder.requests().indexOf("/marker.png") >= 0, 10000, "the marker arrives")
            marker.destroy()
            return httpRecorder.requests().filter(path => path !== "/marker.png")
        }

        // Titles and rooms are drawn exactly as stored: markup, entities and
        // pictures are text, and nothing reaches the network.
        function test_userTextIsDrawnAsItIsStored_data() {
            const longText = "Очень длинное название ".repeat(200)
            return [
                { tag: "bold", text: "<b>x</b>", oneLine: true },
                { tag: "link", text: '<a href="http://127.0.0.1/">ссылка</a>', oneLine: true },
                { tag: "entity", text: "Физика &amp; химия &lt;", oneLine: true },
                { tag: "remote picture", text: '<img src="' + httpRecorder.base + '/x.png">', oneLine: true },
                { tag: "remote picture in HTML", text: '<html><body><img src="' + httpRecorder.base
                                                       + '/y.png" width=1000></body></html>', oneLine: true },
                { tag: "style", text: "<style>* { color: red }</style>Алгебра", oneLine: true },
                { tag: "right-to-left override", text: "\u202Eабв\u202C 204", oneLine: false },
                { tag: "NUL", text: "Алгебра\u0000204", oneLine: false },
                { tag: "newlines", text: "Алгебра\nкаб.\r\n204", oneLine: false },
                { tag: "very long, cut", text: longText, shown: longText.slice(0, 1999) + "…", oneLine: false },
            ]
        }
        function test_userTextIsDrawnAsItIsStored(data) {
            httpRecorder.clear()
            showMonday([{ title: data.text, room: data.text, minutes: 45 }])
            const c = card(0)
            verify(waitForRendering(c))
            const shown = data.shown !== undefined ? data.shown : data.text
            for (const name of ["cardTitle", "roomText"]) {
                const label = find(name, c)
                compare(label.text, shown, name)
                compare(label.textFormat, Text.PlainText, name)
                compare(label.Accessible.name, shown, name)
            }
            if (data.oneLine) {
                // Set as plain text, the markup takes its own room: as wide as the whole text.
                const title = find("cardTitle", c)
                emojiText.font = title.font
                emojiText.text = data.text
                fuzzyCompare(title.implicitWidth, emojiText.advanceWidth, 1)
            }
            // A long title ends in "…" after three lines.
            verify(find("cardTitle", c).lineCount <= 3)
            compare(fixture.storedItems(0)[0].title, data.text)
            compare(requestsBeforeMarker(), [])
        }

        // Whatever a text shows, it shows as plain text: every text item of
        // the editor, with a day of cards and an empty one.
        function test_everyTextIsPlainText() {
            showMonday([algebra, shortBreak, russian])
            let texts = textsIn(editor)
            fixture.setDay(0, 8, 30, [])
            tryVerify(() => shown("emptyScheduleCard"))
            texts = texts.concat(textsIn(editor))
            verify(texts.length > 20, texts.length + " texts")
            for (const t of texts)
                compare(t.textFormat, Text.PlainText, (t.objectName || "a text") + " showing " + t.text)
        }

        // Durations beyond 32 bits show every digit as stored.
        function test_longDurationsShowExactly_data() {
            return [
                { tag: "2^31", minutes: "2147483648" },
                { tag: "2^32 + 5", minutes: "4294967301" },
                { tag: "2^53 + 1", minutes: "9007199254740993" },
                { tag: "largest", minutes: "9223372036854775807" },
                { tag: "negative", minutes: "-3" },
            ]
        }
        function test_longDurationsShowExactly(data) {
            showMonday([{ title: "Алгебра", minutes: data.minutes }])
            const label = find("durationLabel", card(0))
            compare(label.text, " " + data.minutes + " мин")
            compare(label.Accessible.name, "⏱ " + data.minutes + " мин")
            // The badge holds the whole number, over more lines when it must,
            // and leaves the title room.
            const badge = find("durationBadge", card(0))
            verify(!label.truncated)
            verify(badge.width >= label.width && badge.height >= label.height,
                   "badge " + badge.width + "×" + badge.height + " for " + label.width + "×" + label.height)
            verify(find("cardTitle", card(0)).width >= 60, "title " + find("cardTitle", card(0)).width + " wide")
        }

        // Tab and Shift+Tab walk the cards of a long day in order, one card
        // after the other, scrolling each into view, from the first bell to
        // the add buttons and back.
        function test_tabWalksALongDayInOrder() {
            const count = 30
            fixture.fillDay(0, count)
            const list = find("scheduleList")
            tryCompare(list, "count", count)
            verify(waitForItemPolished(list))
            find("firstBellPicker").forceActiveFocus(Qt.TabFocusReason)
            // Monday is today: its "Только на сегодня…" comes between the first bell and the cards.
            keyClick(Qt.Key_Tab)
            compare(root.Window.activeFocusItem.objectName, "todayOnlyButton")
            const walk = (key, modifiers, until) => {
                const cards = []
                for (let i = 0; i < 6 * count; ++i) {
                    keyClick(key, modifiers)
                    const focused = root.Window.activeFocusItem
                    verify(focused !== null, "focus is kept")
                    if (focused.objectName === until)
                        return cards
                    const index = cardOf(focused)
                    verify(index >= 0, "step " + i + " left the cards for " + focused.objectName)
                    if (cards.length === 0 || cards[cards.length - 1] !== index)
                        cards.push(index)
                    // The focused control is in view, clear of the panel.
                    const top = focused.mapToItem(list, 0, 0).y
                    verify(top >= 0 && top + focused.height <= list.height - find("bottomPanel").height + 1,
                           "control of card " + index + " at " + top)
                }
                fail("never reached " + until)
            }
            const forward = walk(Qt.Key_Tab, Qt.NoModifier, "addLessonButton")
            compare(forward, Array.from({ length: count }, (_, i) => i))
            // Back up: the cards above are made anew on the way.
            find("addLessonButton").forceActiveFocus(Qt.TabFocusReason)
            const backward = walk(Qt.Key_Backtab, Qt.ShiftModifier, "todayOnlyButton")
            compare(backward, Array.from({ length: count }, (_, i) => count - 1 - i))
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            compare(root.Window.activeFocusItem.objectName, "firstBellPicker")
        }

        // A day of a hundred thousand items: the list holds only the cards
        // around what is in view, at the top and at the very end.
        function test_aHugeDayMakesOnlyTheCardsInView() {
            const count = 100000
            fixture.fillDay(0, count)
            const list = find("scheduleList")
            tryCompare(list, "count", count)
            const made = () => {
                let cards = 0
                for (let i = 0; i < list.contentItem.children.length; ++i)
                    cards += list.contentItem.children[i].objectName.startsWith("scheduleCard") ? 1 : 0
                return cards
            }
            verify(waitForItemPolished(list))
            compare(find("cardTitle", card(0)).text, "Урок 1")
            verify(made() > 0 && made() < 40, made() + " cards made")
            list.positionViewAtEnd()
            compare(find("cardTitle", card(count - 1)).text, "Перемена " + count)
            verify(waitForItemPolished(list))
            verify(made() < 40, made() + " cards made")
            find("addLessonButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            compare(cardOf(root.Window.activeFocusItem), count - 1)
        }
        function cardOf(item) {
            for (let a = item; a; a = a.parent) {
                if (a.objectName.startsWith("scheduleCard"))
                    return a.index
            }
            return -1
        }

        function test_startButtonStartsTracking() {
            fixture.setDay(0, 8, 30, [algebra])
            const start = find("startButton")
            tryCompare(start, "enabled", true)
            clickCenter(start)
            verify(ContentView.isTrackingActive)
            compare(fixture.haptics(), ["success"])
            tryCompare(find("panelStopButton"), "opacity", 1)
        }
    }
}
