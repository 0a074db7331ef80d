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
            verify(!find("scheduleList").visible)
            const start = find("startButton")
            verify(!start.enabled)

            clickCenter(start)
            verify(!ContentView.isTrackingActive)
            compare(fixture.haptics(), [])
        }

        function test_firstItemReplacesEmptyCardAndEnablesStart() {
            showMonday([algebra])
            verify(!shown("emptyScheduleCard"))
            verify(find("scheduleList").visible)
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
            showMonday([algebra, shortBreak, russian])
            const moving = card(0)
            const from = moving.y
            const to = card(1).y
            clickCenter(find("moveDownButton", moving))
            // The same card travels, through the places in between.
            tryVerify(() => moving.y > from && moving.y < to, 1000, "the card is on its way")
            tryCompare(moving, "y", to)
            compare(moving.title, "Алгебра")

            // A new item carries no animation: its card is there at once.
            ContentView.newLessonTitle = "Физика"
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

        function test_buttonsOpenTheSheets_data() {
            return [
                { tag: "add lesson", button: "addLessonButton", flag: "showingAddLessonSheet" },
                { tag: "add break", button: "addBreakButton", flag: "showingAddBreakSheet" },
                { tag: "about", button: "infoButton", flag: "showingInfoSheet" },
            ]
        }
        function test_buttonsOpenTheSheets(data) {
            clickCenter(find(data.button))
            verify(ContentView[data.flag])
            compare(fixture.haptics(), ["light"])
        }

        function test_keyboardReachesAndActivatesControls() {
            showMonday([algebra])
            const info = find("infoButton")
            info.forceActiveFocus(Qt.TabFocusReason)
            verify(info.activeFocus)
            keyClick(Qt.Key_Return)
            verify(ContentView.showingInfoSheet)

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
            const scroller = find("editorScroll")
            compare(scroller.contentY, 0)
            const lastDelete = find("deleteButton", card(5))
            lastDelete.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => scroller.contentY > 0)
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
            ]
        }
        function test_layoutFollowsTheWindowWidth(data) {
            showMonday([algebra, shortBreak, russian])
            root.width = data.width
            verify(waitForItemPolished(find("scheduleList")))
            const left = item => item.mapToItem(editor, 0, 0).x
            const right = item => item.mapToItem(editor, item.width, 0).x

            // The info button 20 from the right edge; the title centred in the room left of it.
            const info = find("infoButton")
            const title = find("appTitle")
            compare(right(info), data.width - 20)
            fuzzyCompare(left(title) + title.width / 2, (20 + left(info) - 8) / 2, 0.5)

            // The first-bell picker 20 inside its card; the texts end 8 before it.
            const picker = find("firstBellPicker")
            compare(right(picker), data.width - 16 - 20)
            compare(right(find("firstBellTexts")), left(picker) - 8)

            // Every card: controls 12 from its right edge, duration badge 16 before
            // them, texts ending 16 before the badge, all centred in the row.
            for (let i = 0; i < 3; ++i) {
                const c = card(i)
                const controls = find("moveUpButton", c)
                const badge = find("durationBadge", c)
                const cardTitle = find("cardTitle", c)
                compare(right(c), data.width - 16)
                compare(right(controls), right(c) - 12)
                compare(right(badge), left(controls) - 16)
                compare(right(cardTitle), left(badge) - 16)
                const middle = item => item.mapToItem(c, 0, item.height / 2).y
                verify(Math.abs(middle(badge) - c.height / 2) <= 0.5, "badge off centre in card " + i)
            }

            // The add buttons share the row equally (to a pixel), 15 apart, 16 from the edges.
            const addLesson = find("addLessonButton")
            const addBreak = find("addBreakButton")
            verify(Math.abs(addLesson.width - addBreak.width) <= 1,
                   "add buttons " + addLesson.width + " and " + addBreak.width + " wide")
            compare(left(addLesson), 16)
            compare(right(addBreak), data.width - 16)
            compare(left(addBreak) - right(addLesson), 15)

            // The scrolling day reaches down to the bottom edge.
            const scroller = find("editorScroll")
            compare(scroller.mapToItem(editor, 0, scroller.height).y, editor.height)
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
