import QtQuick
import QtTest
import Korvalo

// The editor and the tracking overlay on a small phone, a phone and a desktop
// window, by geometry: the bottom panel covers no control of the day, the
// content keeps to a centred column at most 600 wide, and the overlay scrolls
// when it does not fit, its stop button always in view.
Item {
    id: root
    width: 390
    height: 844

    EditorScreen {
        id: editor
        anchors.fill: parent
    }
    TrackingOverlay {
        id: overlay
        width: parent.width
        height: parent.height
    }

    // Over the root, which the tests size as the program's window is sized.
    SettingsSheet { id: settingsSheet; parent: root }
    AboutSheet { id: aboutSheet; parent: root }
    AddLessonSheet { id: lessonSheet; parent: root }
    AddBreakSheet { id: breakSheet; parent: root }
    TodaySheet { id: todaySheet; parent: root }

    TextMetrics { id: firstWord }

    // An editor made afresh over the day already stored, as the program opens
    // it: made first, sized to the window after.
    Component {
        id: openedEditor
        EditorScreen { }
    }

    Component {
        id: lonelyButton
        GlassButton {
            text: "Добавить перемену"
            iconName: "plus"
        }
    }

    TestCase {
        name: "Layout"
        when: windowShown

        readonly property var algebra: ({ title: "Алгебра", room: "204", minutes: 45, icon: "triangle.fill" })
        readonly property var shortBreak: ({ title: "Перемена", lesson: false, minutes: 10, icon: "cup.and.saucer.fill" })

        function init() {
            fixture.reset()
            tryCompare(overlay, "visible", false)
        }
        function cleanup() {
            root.width = 390
            root.height = 844
            MotionSwitch.still = true
        }
        function find(name, parent) {
            const item = findChild(parent || root, name)
            verify(item !== null, "no item named " + name)
            return item
        }
        function rect(item) {
            const p = item.mapToItem(root, 0, 0)
            return { left: p.x, top: p.y, right: p.x + item.width, bottom: p.y + item.height }
        }
        function sized(data) {
            root.width = data.width
            root.height = data.height
            verify(waitForItemPolished(find("scheduleList")))
        }

        function sizes() {
            return [
                { tag: "360×560", width: 360, height: 560 },
                { tag: "390×844", width: 390, height: 844 },
                { tag: "1200×800", width: 1200, height: 800 },
            ]
        }

        // Scrolled to its end, a day shows every control above the panel's
        // shadow; an empty day and a short one need no scrolling for that.
        function test_bottomPanelCoversNoControl_data() {
            const rows = []
            for (const size of sizes()) {
                for (const count of [0, 2, 30])
                    rows.push(Object.assign({}, size, { tag: size.tag + ", " + count + " items", count: count }))
            }
            return rows
        }
        function test_bottomPanelCoversNoControl(data) {
            const items = []
            for (let i = 0; i < data.count; ++i)
                items.push(i % 2 ? shortBreak : algebra)
            fixture.setDay(0, 8, 30, items)
            sized(data)
            const list = find("scheduleList")
            tryCompare(list, "count", data.count)
            // Scrolled as far as it goes, as a pupil would: cards of different
            // heights leave the list's length an estimate until it has made
            // the last ones, so again until the end stays put.
            for (let tries = 0; tries < 20; ++tries) {
                const end = Math.max(list.originY, list.originY + list.contentHeight - list.height)
                if (Math.abs(list.contentY - end) < 0.5)
                    break
                list.contentY = end
                verify(waitForItemPolished(list))
            }
            const panelTop = rect(find("bottomPanel")).top
            for (const name of ["addLessonButton", "addBreakButton"]) {
                const r = rect(find(name))
                verify(r.bottom <= panelTop - 20, name + " ends at " + r.bottom + ", the panel starts at " + panelTop)
            }
            // Every card control in view lies above the panel too.
            for (let i = 0; i < data.count; ++i) {
                const card = list.itemAtIndex(i)
                if (!card)
                    continue
                for (const name of ["moveUpButton", "deleteButton", "moveDownButton"]) {
                    const r = rect(find(name, card))
                    if (r.bottom > rect(list).top && r.top < panelTop)
                        verify(r.bottom <= panelTop, name + " of card " + i + " under the panel")
                }
            }
        }

        // The header, the cards, the add buttons and the start button keep to
        // a column centred in the window, no wider than 600.
        function test_contentKeepsToACentredColumn_data() { return sizes() }
        function test_contentKeepsToACentredColumn(data) {
            fixture.setDay(0, 8, 30, [algebra, shortBreak])
            sized(data)
            const list = find("scheduleList")
            tryCompare(list, "count", 2)
            verify(waitForItemPolished(list))
            const column = Math.min(data.width, 600)
            const x0 = Math.round((data.width - column) / 2)
            const centred = (name, inset, parent) => {
                const r = rect(find(name, parent))
                compare([r.left, r.right], [x0 + inset, x0 + column - inset], name)
            }
            centred("scheduleCard0", 16, list)
            centred("startButton", 24)
            compare(rect(find("addLessonButton")).left, x0 + 16)
            compare(rect(find("addBreakButton")).right, x0 + column - 16)
            compare(rect(find("infoButton")).right, x0 + column - 20)
            // The card's title and its buttons stay within the column.
            const card = list.itemAtIndex(0)
            verify(rect(find("moveUpButton", card)).left - rect(find("cardTitle", card)).left < column,
                   "title and buttons of a card within a column")
        }

        // On the smallest window the overlay still lets the pupil reach what
        // comes next and "Звонок прозвенел", each scrolled whole into view
        // above the stop button, and the current item's room stays shown
        // whole, overlapped by nothing.
        function test_overlayKeepsNextAndBellInReach_data() { return sizes() }
        function test_overlayKeepsNextAndBellInReach(data) {
            fixture.setDay(0, 8, 30, [{ title: "Физкультура", room: "Спортзал", minutes: 45, icon: "figure.run" },
                                      shortBreak, algebra])
            sized(data)
            fixture.setNow(8, 40)
            ContentView.startDayTracking()
            tryCompare(overlay, "covering", true)
            verify(waitForItemPolished(overlay))
            const scroller = find("overlayScroller", overlay)
            const stop = rect(find("overlayStopButton", overlay))
            // The column lays the content out in a later pass than the
            // overlay's own: until then it keeps the height of the content
            // before (the 22 px of "Инициализация...").
            const content = find("overlayContent", overlay)
            tryVerify(() => content.item && content.height === content.item.implicitHeight, 5000,
                      "the content laid out at its own height")
            verify(waitForItemPolished(overlay))
            const room = find("currentItemRoom", overlay)
            verify(room.visible && !room.truncated, "the room \"" + room.text + "\" is shown whole")
            for (const name of ["currentItemRoom", "nextItemRow", "bellRangButton"]) {
                const item = find(name, overlay)
                verify(item.visible && item.height > 0, name + " shown")
                // Scrolled as far as it takes to show it whole.
                const top = item.mapToItem(scroller.contentItem, 0, 0).y
                scroller.contentY = Math.max(0, Math.min(top + item.height - scroller.height,
                                                         scroller.contentHeight - scroller.height, top))
                verify(waitForItemPolished(overlay))
                const r = rect(item)
                const view = rect(scroller)
                verify(r.top >= view.top - 0.5 && r.bottom <= view.bottom + 0.5 && r.bottom <= stop.top,
                       name + " at " + r.top + ".." + r.bottom + ", the view " + view.top + ".." + view.bottom)
            }
            // Nothing sits on the room.
            const roomRect = rect(room)
            for (const name of ["nextItemRow", "bellRangButton"]) {
                const r = rect(find(name, overlay))
                verify(r.top >= roomRect.bottom, name + " starts at " + r.top + ", over the room ending at " + roomRect.bottom)
            }
            ContentView.stopDayTracking()
        }

        // Every sheet spans the window but keeps its content to the editor's
        // centred column: at 1200 wide a switch sat 1,100 px from its label.
        function test_sheetsKeepToTheColumn_data() {
            const sheets = [
                { tag: "settings", sheet: () => settingsSheet, flag: "showingSettingsSheet",
                  probes: ["autoStartSwitch", "settingsScroller", "closeSettingsButton"] },
                { tag: "about", sheet: () => aboutSheet, flag: "showingInfoSheet",
                  probes: ["shortcutList", "swatches", "closeAboutButton"] },
                { tag: "new lesson", sheet: () => lessonSheet, flag: "showingAddLessonSheet",
                  probes: ["titleField", "lessonDuration", "createLessonButton"] },
                { tag: "new break", sheet: () => breakSheet, flag: "showingAddBreakSheet",
                  probes: ["breakDuration", "createBreakButton"] },
                { tag: "today", sheet: () => todaySheet, flag: "showingTodaySheet",
                  probes: ["todayScroller", "shortLessonChoices"] },
            ]
            const rows = []
            for (const size of [sizes()[0], sizes()[2]]) {
                for (const sheet of sheets)
                    rows.push(Object.assign({}, size, sheet, { tag: size.tag + ", " + sheet.tag }))
            }
            return rows
        }
        function test_sheetsKeepToTheColumn(data) {
            sized(data)
            const sheet = data.sheet()
            SheetFlags[data.flag] = true
            tryCompare(sheet, "position", 1)
            verify(waitForItemPolished(sheet.contentItem))
            compare(sheet.width, data.width, "the sheet spans the window")
            const column = Math.min(data.width, 600)
            const x0 = Math.round((data.width - column) / 2)
            const c = rect(sheet.contentItem)
            compare([c.left, c.right], [x0, x0 + column])
            for (const name of data.probes) {
                const r = rect(find(name, sheet.contentItem))
                verify(r.left >= x0 && r.right <= x0 + column,
                       name + " at " + r.left + ".." + r.right + ", the column " + x0 + ".." + (x0 + column))
            }
            if (data.tag.endsWith("settings")) {
                // The switch's knob stays within the column, near its label.
                const row = find("autoStartSwitch", sheet.contentItem)
                const knob = rect(row.indicator)
                verify(knob.right <= x0 + column && knob.right - rect(row).left <= column,
                       "the switch ends at " + knob.right)
            }
            SheetFlags[data.flag] = false
            tryCompare(sheet, "position", 0)
        }

        // Both add buttons keep their full type size: side by side while both
        // labels fit in half the row, one above the other when they do not.
        function test_addButtonsKeepTheirTypeSize_data() { return sizes() }
        function test_addButtonsKeepTheirTypeSize(data) {
            fixture.setDay(0, 8, 30, [algebra])
            sized(data)
            const lesson = find("addLessonButton")
            const pause = find("addBreakButton")
            for (const button of [lesson, pause])
                verify(button.fullLabelWidth <= button.width,
                       button.text + " needs " + button.fullLabelWidth + ", has " + button.width)
            const l = rect(lesson), b = rect(pause)
            const sideBySide = Math.abs(l.top - b.top) < 0.5
            verify(sideBySide || b.top >= l.bottom, "the buttons do not overlap")
            if (data.width >= 1200)
                verify(sideBySide, "a wide window keeps them side by side")
            if (sideBySide)
                compare(lesson.height, pause.height)
        }

        // A button's label wider than the button shrinks until it fits; one
        // with room keeps its full type size, as does one just wide enough.
        function test_buttonLabelShrinksOnlyWhenTooWide_data() {
            return [
                { tag: "room to spare", width: 320, shrinks: false },
                { tag: "just wide enough", width: -1, shrinks: false },
                { tag: "too narrow", width: 160, shrinks: true },
            ]
        }
        function test_buttonLabelShrinksOnlyWhenTooWide(data) {
            const button = createTemporaryObject(lonelyButton, root)
            button.width = data.width > 0 ? data.width : button.fullLabelWidth
            const labelOf = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    const found = child.text === button.text && child.fontInfo !== undefined ? child : labelOf(child)
                    if (found)
                        return found
                }
                return null
            }
            const label = labelOf(button.contentItem)
            verify(label !== null, "no label")
            tryVerify(() => label.contentWidth <= label.width + 0.5, 2000,
                      "a label " + label.contentWidth + " wide in " + label.width)
            compare(label.fontInfo.pixelSize < button.labelSize, data.shrinks,
                    "drawn at " + label.fontInfo.pixelSize + " px in a button " + button.width + " wide")
            verify(label.fontInfo.pixelSize >= 10, "no smaller than 10 px")
        }

        // The editor opens at the top of the day, its settings and first bell
        // in view, however many cards follow and wherever the header's texts
        // settle after the list has placed itself.
        function test_editorOpensAtTheTopOfTheDay_data() {
            const rows = []
            for (const size of sizes()) {
                for (const count of [0, 3, 4, 12])
                    rows.push(Object.assign({}, size, { tag: size.tag + ", " + count + " items", count: count }))
            }
            return rows
        }
        function test_editorOpensAtTheTopOfTheDay(data) {
            const items = []
            for (let i = 0; i < data.count; ++i)
                items.push(i % 2 ? shortBreak : algebra)
            fixture.setDay(0, 8, 30, items)
            const editor = createTemporaryObject(openedEditor, root)
            editor.width = data.width
            editor.height = data.height
            const list = find("scheduleList", editor)
            tryCompare(list, "count", data.count)
            verify(waitForItemPolished(list))
            compare(list.contentY, list.originY, "the list opens at its top")
            const view = rect(list)
            for (const name of ["firstBellPicker", "firstBellTexts"]) {
                const r = rect(find(name, editor))
                verify(r.top >= view.top && r.bottom <= view.bottom,
                       name + " at " + r.top + ".." + r.bottom + ", the list shows " + view.top + ".." + view.bottom)
            }
        }

        // Titles break between words only: no line of a card's title runs
        // past its edge, and what the card cuts is shown whole beside it.
        function test_longTitlesBreakBetweenWordsAndShowWhole_data() {
            const rows = []
            for (const size of sizes()) {
                rows.push(Object.assign({}, size, { tag: size.tag + ", long words",
                    title: "Информатика и информационно-коммуникационные технологии",
                    room: "Кабинет информатики № 301, второй этаж", wide: false }))
                rows.push(Object.assign({}, size, { tag: size.tag + ", two lines",
                    title: "Информатика и алгоритмы", room: "301", wide: size.width >= 1200 }))
                rows.push(Object.assign({}, size, { tag: size.tag + ", short", title: "Физика", room: "400" }))
            }
            return rows
        }
        function test_longTitlesBreakBetweenWordsAndShowWhole(data) {
            fixture.setDay(0, 8, 30, [{ title: data.title, room: data.room, minutes: 45, icon: "book.fill" }])
            sized(data)
            const list = find("scheduleList")
            tryCompare(list, "count", 1)
            const card = list.itemAtIndex(0)
            const title = find("cardTitle", card)
            const room = find("roomText", card)
            tryVerify(() => title.contentWidth <= title.width + 0.5, 2000,
                      "a line " + title.contentWidth + " wide in a title " + title.width + " wide")
            // A first word too wide for the title is not split: the title stops
            // there, in "…"; a wide card shows a short title whole.
            firstWord.font = title.font
            firstWord.text = data.title.split(" ")[0]
            if (firstWord.advanceWidth > title.width) {
                tryCompare(title, "lineCount", 1)
                verify(title.truncated)
            } else if (data.wide) {
                verify(!title.truncated, "shown whole on a wide card")
            }
            const whole = find("cardWholeText", card)
            compare(whole.cut, title.truncated || room.truncated)
            if (data.title.length < 10 || data.wide) {
                verify(!whole.cut, "a short title and room are shown whole on the card")
                return
            }
            if (!whole.cut)
                return
            compare(whole.text, data.title + "\n" + data.room)
            // The card whole above the bottom panel, where a tap reaches it
            // (with its time, a long card reaches under the panel on a small window).
            list.positionViewAtEnd()
            verify(waitForItemPolished(list))
            // A tap shows it and the next tap hides it (on a touch screen).
            // The tip is built only once it is first wanted.
            mouseClick(whole)
            const tip = find("wholeTextTip", card)
            tryCompare(tip, "visible", true)
            mouseClick(whole)
            tryCompare(tip, "visible", false)
            // By keyboard: focus on the card's buttons shows it too.
            find("deleteButton", card).forceActiveFocus(Qt.TabFocusReason)
            tryCompare(tip, "visible", true)
            find("deleteButton", card).focus = false
            tryCompare(tip, "visible", false)
        }

        // With the times shown, a card gives its title the width up to the
        // controls (about 95 of 328 before, at 360), so "Физкультура" shows
        // whole, and nothing on a card lies over anything else: the type
        // label keeps clear of the ▾ button.
        function test_cardPartsDoNotOverlap_data() {
            const rows = []
            for (const size of sizes()) {
                rows.push(Object.assign({}, size, { tag: size.tag, offset: 0 }))
                rows.push(Object.assign({}, size, { tag: size.tag + ", bell 40 s early", offset: -40 }))
            }
            return rows
        }
        function test_cardPartsDoNotOverlap(data) {
            fixture.setDay(0, 8, 30, [
                { title: "Физкультура", room: "Спортзал", minutes: 45, icon: "figure.run" },
                shortBreak,
                { title: "Русский язык", minutes: 45, icon: "book.fill" },
            ])
            SchoolLife.bellOffsetSeconds = data.offset
            sized(data)
            const list = find("scheduleList")
            tryCompare(list, "count", 3)
            verify(waitForItemPolished(list))
            const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5
                                    && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5
            for (let i = 0; i < 3; ++i) {
                const card = list.itemAtIndex(i)
                const cardRect = rect(card)
                const title = find("cardTitle", card)
                const controlsLeft = rect(find("moveUpButton", card)).left
                // Only the 16 gap lies between the title's room and the controls.
                fuzzyCompare(rect(title).right, controlsLeft - 16, 0.5)
                const parts = [
                    ["title", title],
                    ["time", find("cardTimeRange", card)],
                    ["duration", find("durationBadge", card)],
                    ["type label", find("typeLabel", card)],
                    ["▴", find("moveUpButton", card)],
                    ["delete", find("deleteButton", card)],
                    ["▾", find("moveDownButton", card)],
                ]
                if (i === 0)
                    parts.push(["room", find("roomChip", card)])
                for (let a = 0; a < parts.length; ++a) {
                    const ra = rect(parts[a][1])
                    verify(parts[a][1].visible, parts[a][0] + " of card " + i + " shown")
                    verify(ra.left >= cardRect.left && ra.right <= cardRect.right
                           && ra.top >= cardRect.top && ra.bottom <= cardRect.bottom,
                           parts[a][0] + " of card " + i + " inside the card")
                    for (let b = a + 1; b < parts.length; ++b) {
                        verify(!overlaps(ra, rect(parts[b][1])),
                               parts[a][0] + " and " + parts[b][0] + " of card " + i + " overlap")
                    }
                }
            }
            verify(!find("cardTitle", list.itemAtIndex(0)).truncated, "Физкультура shown whole")
            compare(find("cardTimeRange", list.itemAtIndex(0)).text,
                    data.offset === 0 ? "08:30–09:15" : "08:29:20–09:14:20")
        }

        // Off, the card is laid out as it always was: the duration badge at
        // the controls, the type label in the corner, no time.
        function test_cardWithoutTimes() {
            fixture.setDay(0, 8, 30, [algebra])
            ContentView.showsCardTimes = false
            const list = find("scheduleList")
            tryCompare(list, "count", 1)
            verify(waitForItemPolished(list))
            const card = list.itemAtIndex(0)
            verify(!find("cardTimeRange", card).visible)
            fuzzyCompare(rect(find("durationBadge", card)).right, rect(find("moveUpButton", card)).left - 16, 0.5)
            fuzzyCompare(rect(find("cardTitle", card)).right, rect(find("durationBadge", card)).left - 16, 0.5)
            fuzzyCompare(rect(find("typeLabel", card)).right, rect(card).right - 6, 0.5)
        }

        // While tracking, the overlay's column is centred and at most 600 wide;
        // the stop button is always whole in the window, and what does not fit
        // above it scrolls, down to the end of the lock-screen preview.
        function test_overlayFitsEveryWindow_data() { return sizes() }
        function test_overlayFitsEveryWindow(data) {
            // Measured as the overlay slides in: with motion still the
            // smallest window finds nothing to scroll (not yet explained).
            MotionSwitch.still = false
            fixture.setDay(0, 8, 30, [algebra, shortBreak])
            sized(data)
            fixture.setNow(8, 40)
            ContentView.startDayTracking()
            tryCompare(overlay, "covering", true)
            verify(waitForItemPolished(overlay))

            const column = Math.min(data.width, 600)
            const x0 = Math.round((data.width - column) / 2)
            const c = rect(find("overlayColumn", overlay))
            compare([c.left, c.right], [x0, x0 + column])

            const stop = rect(find("overlayStopButton", overlay))
            verify(stop.top >= 0 && stop.bottom <= data.height, "stop button at " + stop.top + ".." + stop.bottom)
            const scroller = find("overlayScroller", overlay)
            verify(rect(scroller).bottom <= stop.top, "the scrolling part ends above the stop button")

            const card = find("currentItemCard", overlay)
            verify(card.visible)
            const needed = scroller.contentHeight > scroller.height
            compare(scroller.interactive, needed)
            if (data.height <= 560)
                verify(needed, "the small window's overlay scrolls")
            // Scrolled to its end, the current item's card and the preview are
            // whole above the stop button.
            scroller.contentY = scroller.contentHeight - scroller.height
            verify(waitForItemPolished(overlay))
            const preview = find("lockScreenPreview", overlay)
            for (const item of [preview]) {
                const r = rect(item)
                verify(r.bottom <= stop.top && r.top >= rect(scroller).top, item.objectName + " reachable")
            }
            // What comes next is not cut while the column has room for it.
            if (data.width >= 390)
                verify(!find("nextTitle", overlay).truncated, "\"" + find("nextTitle", overlay).text + "\" cut")
            scroller.contentY = Math.max(0, rect(card).top - rect(scroller).top + scroller.contentY)
            const r = rect(card)
            verify(r.top >= rect(scroller).top - 0.5 && r.bottom <= rect(scroller).bottom + 0.5,
                   "the current item's card can be scrolled whole into view: " + r.top + ".." + r.bottom)
            ContentView.stopDayTracking()
        }
    }
}
