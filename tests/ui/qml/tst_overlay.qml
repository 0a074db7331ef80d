import QtQuick
import QtQuick.Window
import QtTest
import Korvalo

// The tracking overlay for every state the tracker publishes, its lock-screen
// preview, the ring's animation and the stop button. "Now" is Monday
// 14 December 2026 on the fixture's clock; Monday's first bell is 08:30.
Item {
    id: root
    width: 390
    height: 844

    TrackingOverlay {
        id: overlay
        width: parent.width
        height: parent.height
    }

    Component {
        id: ringInWindow
        Window {
            property alias ring: ring
            width: 300
            height: 300
            ProgressRing { id: ring }
        }
    }

    TestCase {
        name: "Overlay"
        when: windowShown

        // 08:30 Алгебра (45, room 204), 09:15 break (10), 09:25 Русский язык (40, no room), ends 10:05.
        readonly property var monday: [
            { title: "Алгебра", room: "204", minutes: 45, icon: "triangle.fill" },
            { title: "Перемена", lesson: false, minutes: 10, icon: "cup.and.saucer.fill" },
            { title: "Русский язык", minutes: 40, icon: "book.fill" },
        ]

        function init() {
            fixture.reset()
            tryCompare(overlay, "visible", false)
            fixture.setDay(0, 8, 30, monday)
        }
        // The fixture starts every screen with motion still; the tests of an
        // animation turn it on for themselves.
        function cleanup() {
            MotionSwitch.still = true
        }

        function find(name) {
            const item = findChild(overlay, name)
            verify(item !== null, "no item named " + name)
            return item
        }
        function text(name) { return find(name).text }
        function startAt(hour, minute, seconds) {
            fixture.setNow(hour, minute, seconds || 0)
            ContentView.startDayTracking()
            tryCompare(overlay, "covering", true)
            fixture.clearEvents()
        }
        function comparePreview(icon, line1, line2, monospaced) {
            compare(find("previewIcon").name, icon)
            compare(text("previewLine1"), line1)
            compare(text("previewLine2"), line2)
            compare(find("previewLine2").font.family, monospaced ? Theme.monoFamily : Theme.roundedFamily)
        }

        function test_idleWhileNotTracking() {
            verify(!overlay.visible)
            compare(text("idleText"), "Инициализация...")
            comparePreview("clock.fill", "Нет активных уроков", "Ожидание", false)
        }

        function test_emptyDay() {
            ContentView.selectDay(1)
            startAt(8, 0)
            verify(find("emptyContent").visible)
            comparePreview("clock.fill", "Нет активных уроков", "Ожидание", false)
            compare(text("dayLabel"), "Вт — Расписание")
        }

        function test_beforeTheFirstItem_data() {
            return [
                { tag: "ninety seconds", hour: 8, minute: 28, seconds: 30, countdown: "01:30" },
                { tag: "two hours and more", hour: 6, minute: 24, seconds: 52.2, countdown: "02:05:07" },
            ]
        }
        function test_beforeTheFirstItem(data) {
            startAt(data.hour, data.minute, data.seconds)
            verify(find("preSchoolContent").visible)
            compare(text("ringLabel"), "ДО НАЧАЛА")
            compare(text("countdownText"), data.countdown)
            compare(text("firstItemTitle"), "Алгебра")
            verify(find("firstItemRoom").visible)
            compare(find("firstItemRoom").children[0].text, "204")
            verify(find("waitingRing").progress === 1)
            comparePreview("triangle.fill", "До начала: Алгебра", "Скоро первый урок", false)
            compare(text("dayLabel"), "Пн — Расписание")
        }

        function test_insideAnItem_data() {
            return [
                { tag: "lesson with a room, a break next", hour: 8, minute: 52, seconds: 30,
                  label: "ОСТАЛОСЬ", countdown: "22:30", total: "45 мин всего", title: "Алгебра", room: "204",
                  next: "Перемена", nextRoom: "", nextDuration: "10 мин",
                  icon: "triangle.fill", line1: "Алгебра (204)" },
                { tag: "break, a lesson without room next", hour: 9, minute: 20, seconds: 0,
                  label: "ПЕРЕМЕНА", countdown: "05:00", total: "10 мин всего", title: "Перемена", room: null,
                  next: "Русский язык", nextRoom: "", nextDuration: "40 мин",
                  icon: "cup.and.saucer.fill", line1: "Перемена " },
                { tag: "last item, no room", hour: 9, minute: 30, seconds: 0.5,
                  label: "ОСТАЛОСЬ", countdown: "34:59", total: "40 мин всего", title: "Русский язык", room: null,
                  next: null, icon: "book.fill", line1: "Русский язык " },
            ]
        }
        function test_insideAnItem(data) {
            startAt(data.hour, data.minute, data.seconds)
            verify(find("activeContent").visible)
            compare(text("ringLabel"), data.label)
            compare(text("countdownText"), data.countdown)
            compare(text("totalText"), data.total)
            compare(text("currentItemTitle"), data.title)
            compare(find("currentItemIcon").name, data.icon)
            compare(find("currentItemRoom").visible, data.room !== null)
            if (data.room !== null)
                compare(text("currentItemRoom"), data.room)
            compare(find("nextItemRow").visible, data.next !== null)
            compare(find("lastItemNote").visible, data.next === null)
            if (data.next !== null) {
                compare(text("nextTitle"), data.next)
                compare(find("nextRoom").visible, data.nextRoom.length > 0)
                compare(text("nextDuration"), data.nextDuration)
            } else {
                compare(text("lastItemNote"), "Это последнее занятие на сегодня")
            }
            // The preview repeats the ring's countdown, in the monospaced face.
            comparePreview(data.icon, data.line1, data.countdown, true)
        }

        function test_nextItemWithARoomIsBracketed() {
            fixture.setDay(0, 8, 30, [monday[1], monday[0]])
            startAt(8, 32)
            compare(text("nextTitle"), "Алгебра")
            verify(find("nextRoom").visible)
            compare(text("nextRoom"), "(204)")
        }

        // The current and the next item's texts are drawn as stored, as plain
        // text, before the first item and inside it; a very long title is cut
        // and ends in "…" after four lines.
        function test_userTextIsDrawnAsItIsStored_data() {
            const longText = "Очень длинное название ".repeat(200)
            return [
                { tag: "markup", title: "<b>x</b> &amp; <img src=\"" + httpRecorder.base + "/x.png\">",
                  room: "<i>204</i>" },
                { tag: "newlines and NUL", title: "Алгебра\nи\u0000геометрия", room: "2\n04" },
                { tag: "right-to-left override", title: "\u202Eабв", room: "\u202E204" },
                { tag: "very long", title: longText, room: longText, shown: longText.slice(0, 1999) + "…" },
            ]
        }
        function test_userTextIsDrawnAsItIsStored(data) {
            httpRecorder.clear()
            fixture.setDay(0, 8, 30, [{ title: data.title, room: data.room, minutes: 45 },
                                      { title: data.title, room: data.room, minutes: 45 }])
            const title = data.shown !== undefined ? data.shown : data.title
            const room = data.shown !== undefined ? data.shown : data.room
            startAt(8, 0)
            compare(text("firstItemTitle"), title)
            compare(find("firstItemRoom").children[0].text, room)
            verify(find("firstItemTitle").lineCount <= 4)
            fixture.setNow(8, 40)
            fixture.evaluate()
            compare(text("currentItemTitle"), title)
            compare(text("currentItemRoom"), room)
            compare(text("nextTitle"), title)
            verify(find("currentItemTitle").lineCount <= 4)
            verify(find("nextTitle").lineCount <= 1)
            verify(text("nextRoom").length <= 2000)
            verify(text("previewLine1").length <= 2000)
            verify(waitForRendering(overlay))
            // Everything in the overlay is plain text.
            const texts = textsIn(overlay)
            verify(texts.length > 15, texts.length + " texts")
            for (const t of texts)
                compare(t.textFormat, Text.PlainText, (t.objectName || "a text") + " showing " + t.text)
            // Nothing reached the network: a marker fetched the ordinary way
            // arrives alone.
            const marker = Qt.createQmlObject('import QtQuick; Image { source: "' + httpRecorder.base
                                              + '/marker.png" }', root)
            tryVerify(() => httpRecorder.requests().indexOf("/marker.png") >= 0, 10000, "the marker arrives")
            marker.destroy()
            compare(httpRecorder.requests(), ["/marker.png"])
        }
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

        // The overlay coming up under a pointer that rests where the current
        // item's card appears shows no tip while nothing is cut: a tip is made
        // only once a text is cut, so for texts shown whole none exists at all.
        function test_restingPointerShowsNoTipForWholeTexts_data() {
            return [
                { tag: "in a lesson, in place at once", hour: 8, minute: 40, still: true, card: "currentItemCard" },
                { tag: "in a lesson, sliding in", hour: 8, minute: 40, still: false, card: "currentItemCard" },
                { tag: "in a break, sliding in", hour: 9, minute: 20, still: false, card: "currentItemCard" },
                { tag: "before the first bell, sliding in", hour: 8, minute: 10, still: false, card: "firstItemTitle" },
            ]
        }
        function test_restingPointerShowsNoTipForWholeTexts(data) {
            MotionSwitch.still = data.still
            // Where the card comes up, found on a first showing.
            startAt(data.hour, data.minute)
            verify(waitForItemPolished(overlay))
            const card = find(data.card)
            const middle = card.mapToItem(root, card.width / 2, card.height / 2)
            ContentView.stopDayTracking()
            tryCompare(overlay, "visible", false)
            mouseMove(root, middle.x, middle.y)
            startAt(data.hour, data.minute)
            verify(waitForItemPolished(overlay))
            waitForRendering(overlay)
            const tips = ["currentWholeText", "nextWholeText", "firstWholeText"].map(n => findChild(overlay, n))
                                                                                 .filter(t => t !== null)
            verify(tips.length > 0)
            for (const tip of tips)
                verify(!tip.cut, tip.objectName + " finds its texts cut")
            verify(tips.some(t => t.hovered), "the pointer rests on a card")
            compare(findChild(overlay, "wholeTextTip"), null, "a tip was made for texts shown whole")
        }

        function test_afterTheLastItem() {
            startAt(11, 0)
            verify(find("completedContent").visible)
            comparePreview("clock.fill", "Уроки закончились", "Расписание завершено", false)
        }

        function test_contentFollowsTheTicks() {
            startAt(8, 29, 0)
            compare(text("countdownText"), "01:00")
            fixture.setNow(8, 31, 0)
            fixture.evaluate()
            verify(find("activeContent").visible)
            compare(text("countdownText"), "44:00")
            fixture.setNow(10, 6, 0)
            fixture.evaluate()
            verify(find("completedContent").visible)
        }

        function test_dayLabelFollowsTheSelectedDay() {
            fixture.setDay(4, 8, 30, monday)
            ContentView.selectDay(4)
            startAt(9, 0)
            compare(text("dayLabel"), "Пт — Расписание")
        }

        function test_ringMovesLinearlyToEachNewProgress() {
            MotionSwitch.still = false
            startAt(8, 30, 0)
            const arc = find("progressArc")
            fixture.setNow(8, 52, 30)
            fixture.evaluate()
            const target = ContentView.overlay.progress
            fuzzyCompare(target, 0.5, 0.001)
            // Not there at once, but within the second.
            verify(arc.progress < target)
            tryVerify(() => Math.abs(arc.progress - target) < 0.0001, 1500)
        }

        function test_ringJumpsWhileItsWindowIsHidden() {
            MotionSwitch.still = false
            const shown = createTemporaryObject(ringInWindow, root, { visible: true })
            tryVerify(() => shown.ring.windowShown)
            shown.ring.progress = 0.7
            verify(shown.ring.shownProgress < 0.7, "animates while shown")

            const hidden = createTemporaryObject(ringInWindow, root, { visible: false })
            verify(!hidden.ring.windowShown)
            hidden.ring.progress = 0.7
            compare(hidden.ring.shownProgress, 0.7)
        }

        // A hidden window shows nothing: its texts are left as they were and
        // catch up the moment it shows again, before it is drawn.
        function test_hiddenWindowCatchesUpWhenShown() {
            startAt(8, 40, 0)
            compare(text("countdownText"), "35:00")
            const window = overlay.Window.window
            window.hide()
            tryVerify(() => !ContentView.overlay.viewShown)
            fixture.setNow(8, 41, 0)
            fixture.evaluate()
            compare(text("countdownText"), "35:00")
            compare(text("previewLine2"), "35:00")

            window.show()
            verify(ContentView.overlay.viewShown)
            compare(text("countdownText"), "34:00")
            compare(text("previewLine2"), "34:00")
            fixture.setNow(8, 41, 1)
            fixture.evaluate()
            compare(text("countdownText"), "33:59")
        }

        function test_stopButtonStopsAndSlidesTheOverlayOut() {
            startAt(9, 0)
            mouseClick(find("overlayStopButton"))
            verify(!ContentView.isTrackingActive)
            compare(fixture.haptics(), ["medium"])
            tryCompare(overlay, "visible", false)
        }

        // With motion still (as the fixture starts every screen) the overlay is
        // in place the moment tracking starts and gone the moment it stops;
        // with motion it slides both ways.
        function test_overlayMovesAtOnceOnlyWhenMotionIsStill_data() {
            return [
                { tag: "still", still: true },
                { tag: "moving", still: false },
            ]
        }
        function test_overlayMovesAtOnceOnlyWhenMotionIsStill(data) {
            MotionSwitch.still = data.still
            fixture.setNow(9, 0)
            ContentView.startDayTracking()
            compare(overlay.covering, data.still)
            tryCompare(overlay, "covering", true)
            ContentView.stopDayTracking()
            compare(overlay.visible, !data.still)
            tryCompare(overlay, "visible", false)
        }

        function test_overlaySlidesInFromTheBottom() {
            MotionSwitch.still = false
            fixture.setNow(9, 0)
            ContentView.startDayTracking()
            // On its way up before it covers the screen.
            tryVerify(() => overlay.visible && overlay.y > 0 && overlay.y < overlay.height, 1000)
            verify(!overlay.covering)
            tryCompare(overlay, "covering", true)
            compare(overlay.y, 0)
        }
    }
}
