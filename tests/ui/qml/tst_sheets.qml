import QtQuick
import QtTest
import Korvalo

// The add-lesson, add-break and about sheets: what they show, what the user's
// typing, sliding and tapping hands to the screen state, and how they close.
Item {
    id: root
    width: 390
    height: 844

    // Stands for the editor's button that opens a sheet.
    Rectangle {
        id: opener
        objectName: "opener"
        width: 40
        height: 40
        activeFocusOnTab: true
    }

    AddLessonSheet { id: lessonSheet }
    AddBreakSheet { id: breakSheet }
    AboutSheet { id: aboutSheet }
    CopyDaySheet { id: copySheet }

    TestCase {
        name: "Sheets"
        when: windowShown

        function init() {
            fixture.reset()
            tryCompare(lessonSheet, "position", 0)
            tryCompare(breakSheet, "position", 0)
            tryCompare(aboutSheet, "position", 0)
            tryCompare(copySheet, "position", 0)
        }
        // The fixture starts every screen with motion still; a test of the
        // sheets' own slide turns it on for itself.
        function cleanup() {
            MotionSwitch.still = true
        }

        // With motion still a sheet is open the moment its flag is set and
        // closed the moment it is cleared; with motion it slides both ways.
        function test_sheetMovesAtOnceOnlyWhenMotionIsStill_data() {
            return [
                { tag: "still", still: true },
                { tag: "moving", still: false },
            ]
        }
        function test_sheetMovesAtOnceOnlyWhenMotionIsStill(data) {
            MotionSwitch.still = data.still
            ContentView.openAddLessonSheet()
            compare(lessonSheet.position === 1, data.still)
            tryCompare(lessonSheet, "position", 1)
            SheetFlags.showingAddLessonSheet = false
            compare(lessonSheet.position === 0, data.still)
            tryCompare(lessonSheet, "position", 0)
        }

        function find(sheet, name) {
            const item = findChild(sheet.contentItem, name)
            verify(item !== null, "no item named " + name)
            return item
        }
        function openLesson() {
            ContentView.openAddLessonSheet()
            tryCompare(lessonSheet, "position", 1)
            fixture.clearEvents()
        }
        function openBreak() {
            ContentView.openAddBreakSheet()
            tryCompare(breakSheet, "position", 1)
            fixture.clearEvents()
        }
        function openAbout() {
            ContentView.openInfoSheet()
            tryCompare(aboutSheet, "position", 1)
            fixture.clearEvents()
        }
        // Types Latin text; the test keyboard has no layout for other scripts.
        function typeInto(field, text) {
            mouseClick(field)
            verify(field.activeFocus)
            for (const ch of text)
                keyClick(ch)
        }
        function mondayTitles() { return fixture.storedItems(0).map(item => item.title) }

        // Add lesson.

        function test_lessonSheetShowsTheResetValues() {
            ItemDraft.newLessonTitle = "Старое"
            ItemDraft.newLessonDuration = 80
            openLesson()
            compare(find(lessonSheet, "titleField").text, "")
            compare(find(lessonSheet, "roomField").text, "")
            compare(find(lessonSheet, "durationText").text, "45 мин")
            compare(find(lessonSheet, "durationSlider").value, 45)
            verify(find(lessonSheet, "iconTile0").chosen)
            compare(find(lessonSheet, "iconTile0").iconName, "book.fill")
        }

        function test_blankTitleAddsNothingAndKeepsTheSheetOpen_data() {
            return [
                { tag: "empty", typed: "" },
                { tag: "three blanks", typed: "   " },
                { tag: "tab and blank", pasted: "\t " },
                { tag: "no-break spaces", pasted: "\u00a0\u00a0" },
            ]
        }
        function test_blankTitleAddsNothingAndKeepsTheSheetOpen(data) {
            openLesson()
            if (data.pasted !== undefined)
                ItemDraft.newLessonTitle = data.pasted
            else
                typeInto(find(lessonSheet, "titleField"), data.typed)
            mouseClick(find(lessonSheet, "createLessonButton"))
            compare(mondayTitles(), [])
            verify(SheetFlags.showingAddLessonSheet)
            compare(lessonSheet.position, 1)
            compare(fixture.haptics(), [])
        }

        function test_createLessonStoresWhatWasTyped_data() {
            return [
                { tag: "room typed", title: "  Algebra ", room: "Room 12", hasRoom: true },
                { tag: "room left empty", title: "Chemistry", room: "", hasRoom: false },
                { tag: "room of blanks", title: "Chemistry", room: "  ", hasRoom: true },
            ]
        }
        function test_createLessonStoresWhatWasTyped(data) {
            openLesson()
            typeInto(find(lessonSheet, "titleField"), data.title)
            compare(ItemDraft.newLessonTitle, data.title)
            if (data.room.length > 0)
                typeInto(find(lessonSheet, "roomField"), data.room)
            mouseClick(find(lessonSheet, "iconTile4"))
            mouseClick(find(lessonSheet, "createLessonButton"))

            const items = fixture.storedItems(0)
            compare(items.length, 1)
            compare(items[0].title, data.title)
            compare(items[0].hasRoom, data.hasRoom)
            compare(items[0].room, data.room)
            compare(items[0].minutes, 45)
            compare(items[0].icon, "triangle.fill")
            verify(items[0].lesson)
            compare(fixture.haptics(), ["light", "medium"])
            verify(!SheetFlags.showingAddLessonSheet)
            tryCompare(lessonSheet, "position", 0)
        }

        function test_lessonSliderStepsByFiveBetweenItsEnds() {
            openLesson()
            const slider = find(lessonSheet, "durationSlider")
            const text = find(lessonSheet, "durationText")
            compare([slider.from, slider.to, slider.stepSize], [5, 90, 5])

            // Dragging past either end stops at the end.
            mouseDrag(slider, slider.width / 2, slider.height / 2, slider.width, 0)
            compare(ItemDraft.newLessonDuration, 90)
            compare(text.text, "90 мин")
            mouseDrag(slider, slider.width / 2, slider.height / 2, -slider.width, 0)
            compare(ItemDraft.newLessonDuration, 5)
            compare(text.text, "5 мин")

            // Anywhere in between gives a multiple of 5.
            for (const share of [0.13, 0.37, 0.61, 0.88]) {
                mouseClick(slider, slider.leftPadding + share * slider.availableWidth, slider.height / 2)
                const minutes = ItemDraft.newLessonDuration
                verify(minutes % 5 === 0 && minutes >= 5 && minutes <= 90, "stored " + minutes)
                compare(text.text, minutes + " мин")
            }

            // The keyboard moves one step.
            ItemDraft.newLessonDuration = 45
            slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(ItemDraft.newLessonDuration, 50)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(ItemDraft.newLessonDuration, 40)
        }

        function test_sliderJumpsWithHomeEndAndPageKeys_data() {
            return [
                { tag: "Home", key: Qt.Key_Home, from: 45, to: 5 },
                { tag: "End", key: Qt.Key_End, from: 45, to: 90 },
                { tag: "Page Up", key: Qt.Key_PageUp, from: 45, to: 60 },
                { tag: "Page Down", key: Qt.Key_PageDown, from: 45, to: 30 },
                { tag: "Page Up near the end", key: Qt.Key_PageUp, from: 85, to: 90 },
                { tag: "Page Down near the start", key: Qt.Key_PageDown, from: 10, to: 5 }
            ]
        }
        function test_sliderJumpsWithHomeEndAndPageKeys(data) {
            openLesson()
            ItemDraft.newLessonDuration = data.from
            const slider = find(lessonSheet, "durationSlider")
            slider.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            compare(ItemDraft.newLessonDuration, data.to)
            compare(slider.value, data.to)
            compare(find(lessonSheet, "durationText").text, data.to + " мин")
        }

        // Opening a sheet puts focus on its first control; closing it, however
        // it closes, gives focus back to the control that opened it.
        function test_focusGoesInAndComesBack_data() {
            return [
                { tag: "lesson, Escape", sheet: "lesson", first: "titleField", close: "escape" },
                { tag: "lesson, created", sheet: "lesson", first: "titleField", close: "create" },
                { tag: "break, Escape", sheet: "break", first: "durationSlider", close: "escape" },
                { tag: "break, created", sheet: "break", first: "durationSlider", close: "create" },
                { tag: "about, Escape", sheet: "about", first: "swatch_blue", close: "escape" },
                { tag: "about, Понятно", sheet: "about", first: "swatch_blue", close: "create" }
            ]
        }
        function test_focusGoesInAndComesBack(data) {
            opener.forceActiveFocus(Qt.TabFocusReason)
            const sheet = { lesson: lessonSheet, break: breakSheet, about: aboutSheet }[data.sheet]
            if (data.sheet === "lesson")
                openLesson()
            else if (data.sheet === "break")
                openBreak()
            else
                openAbout()
            tryVerify(() => root.Window.activeFocusItem === find(sheet, data.first), 1000,
                      "focus on " + data.first)
            if (data.close === "escape") {
                keyClick(Qt.Key_Escape)
            } else {
                ItemDraft.newLessonTitle = "Physics"
                const button = { lesson: "createLessonButton", break: "createBreakButton",
                                 about: "closeAboutButton" }[data.sheet]
                find(sheet, button).forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
            }
            tryCompare(sheet, "position", 0)
            tryCompare(sheet, "visible", false)
            tryVerify(() => root.Window.activeFocusItem === opener, 1000,
                      "focus back on the opener, not on "
                      + (root.Window.activeFocusItem ? root.Window.activeFocusItem.objectName : "nothing"))
        }

        // Opened while no control had focus (by a shortcut, say), a sheet
        // hands it on closing to its fallback rather than to the bare window.
        function test_focusFallsBackWhenNothingHadIt() {
            lessonSheet.fallbackFocus = opener
            root.Window.window.contentItem.forceActiveFocus()
            openLesson()
            tryVerify(() => root.Window.activeFocusItem === find(lessonSheet, "titleField"), 1000)
            keyClick(Qt.Key_Escape)
            tryCompare(lessonSheet, "visible", false)
            tryVerify(() => root.Window.activeFocusItem === opener, 1000, "focus on the fallback, not " + root.Window.activeFocusItem)
            lessonSheet.fallbackFocus = null
        }

        // Reopened after the pupil tabbed to an icon, the sheet starts at the title again.
        function test_reopenedLessonSheetStartsAtTheTitle() {
            opener.forceActiveFocus(Qt.TabFocusReason)
            openLesson()
            find(lessonSheet, "iconTile2").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Escape)
            tryCompare(lessonSheet, "position", 0)
            tryCompare(lessonSheet, "visible", false)
            openLesson()
            tryVerify(() => root.Window.activeFocusItem === find(lessonSheet, "titleField"), 1000)
        }

        function test_onlyTheChosenIconTileIsMarked() {
            openLesson()
            const icons = ContentView.lessonIcons
            mouseClick(find(lessonSheet, "iconTile3"))
            compare(ItemDraft.newLessonIcon, "ruler.fill")
            compare(fixture.haptics(), ["light"])
            for (let i = 0; i < icons.length; ++i) {
                const tile = find(lessonSheet, "iconTile" + i)
                compare(tile.chosen, i === 3, icons[i])
                compare(tile.Accessible.checked, i === 3)
                compare(tile.Accessible.name, ContentView.lessonIconNames[i])
            }
        }

        // The icon tiles are one stop on the Tab path (the chosen tile), as the
        // settings' radio groups are.
        function test_keyboardWalksTheLessonForm() {
            openLesson()
            const title = find(lessonSheet, "titleField")
            title.forceActiveFocus(Qt.TabFocusReason)
            const seen = []
            for (let i = 0; i < 4; ++i) {
                keyClick(Qt.Key_Tab)
                const focused = root.Window.activeFocusItem
                seen.push(focused ? focused.objectName : "")
            }
            compare(seen, ["roomField", "durationSlider", "iconTile0", "createLessonButton"])
            // Back into the group, Shift+Tab lands on the chosen tile too.
            ItemDraft.chooseLessonIcon(ContentView.lessonIcons[3])
            keyClick(Qt.Key_Backtab)
            compare(root.Window.activeFocusItem.objectName, "iconTile3")
            keyClick(Qt.Key_Backtab)
            compare(root.Window.activeFocusItem.objectName, "durationSlider")
            // Return on the create button creates.
            ItemDraft.newLessonTitle = "Physics"
            find(lessonSheet, "createLessonButton").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(mondayTitles(), ["Physics"])
        }

        // The arrows move the choice and the focus with it, one tile at a
        // time, stopping at either end as the settings' choices do.
        function test_arrowsMoveTheIconChoice_data() {
            const last = ContentView.lessonIcons.length - 1
            return [
                { tag: "Right", from: 0, keys: [Qt.Key_Right], to: 1 },
                { tag: "Down", from: 2, keys: [Qt.Key_Down], to: 3 },
                { tag: "Left", from: 3, keys: [Qt.Key_Left], to: 2 },
                { tag: "Up", from: 3, keys: [Qt.Key_Up], to: 2 },
                { tag: "there and back", from: 1, keys: [Qt.Key_Right, Qt.Key_Right, Qt.Key_Left], to: 2 },
                { tag: "Left at the first stays", from: 0, keys: [Qt.Key_Left, Qt.Key_Up], to: 0 },
                { tag: "Right at the last stays", from: last, keys: [Qt.Key_Right, Qt.Key_Down], to: last },
            ]
        }
        function test_arrowsMoveTheIconChoice(data) {
            openLesson()
            ItemDraft.chooseLessonIcon(ContentView.lessonIcons[data.from])
            fixture.clearEvents()
            find(lessonSheet, "roomField").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            compare(root.Window.activeFocusItem.objectName, "iconTile" + data.from)
            for (const key of data.keys)
                keyClick(key)
            const tile = find(lessonSheet, "iconTile" + data.to)
            compare(root.Window.activeFocusItem, tile)
            compare(ItemDraft.newLessonIcon, ContentView.lessonIcons[data.to])
            verify(tile.visualFocus)
            for (let i = 0; i < ContentView.lessonIcons.length; ++i) {
                const other = find(lessonSheet, "iconTile" + i)
                compare(other.Accessible.checked, i === data.to, "tile " + i)
                compare(other.activeFocusOnTab, i === data.to, "Tab stop " + i)
            }
            // The chosen tile is scrolled into the strip's view.
            const strip = find(lessonSheet, "iconStrip")
            verify(tile.x >= strip.contentX && tile.x + tile.width <= strip.contentX + strip.width)
        }

        // An icon the tiles do not hold (a lesson from an older week): the
        // first tile keeps the group on the Tab path.
        function test_firstTileIsTheTabStopWhileNoneIsChosen() {
            openLesson()
            ItemDraft.newLessonIcon = "no.such.icon"
            find(lessonSheet, "durationSlider").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            compare(root.Window.activeFocusItem.objectName, "iconTile0")
            keyClick(Qt.Key_Tab)
            compare(root.Window.activeFocusItem.objectName, "createLessonButton")
        }

        // Enter in a field is the create button: it creates as a click does,
        // and a title that a click would not add is not added either.
        function test_enterInAFieldCreates_data() {
            return [
                { tag: "title", field: "titleField", title: "Physics", created: true },
                { tag: "room", field: "roomField", title: "Physics", created: true },
                { tag: "length", field: "durationSlider", title: "Physics", created: true },
                { tag: "keypad Enter", field: "titleField", title: "Physics", key: Qt.Key_Enter, created: true },
                { tag: "blank title", field: "titleField", title: "  ", created: false },
            ]
        }
        function test_enterInAFieldCreates(data) {
            openLesson()
            typeInto(find(lessonSheet, "titleField"), data.title)
            find(lessonSheet, data.field).forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key || Qt.Key_Return)
            compare(mondayTitles(), data.created ? [data.title] : [])
            compare(SheetFlags.showingAddLessonSheet, !data.created)
        }

        // A disabled create button is not pressed by Enter either.
        function test_enterLeavesADisabledButtonAlone() {
            openLesson()
            typeInto(find(lessonSheet, "titleField"), "Physics")
            const button = find(lessonSheet, "createLessonButton")
            button.enabled = false
            keyClick(Qt.Key_Return)
            compare(mondayTitles(), [])
            verify(SheetFlags.showingAddLessonSheet)
            button.enabled = true
        }

        function test_enterOnTheBreakLengthCreatesTheBreak() {
            openBreak()
            tryVerify(() => find(breakSheet, "durationSlider").activeFocus)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            const items = fixture.storedItems(0)
            compare(items.length, 1)
            compare(items[0].minutes, 15)
            verify(!SheetFlags.showingAddBreakSheet)
        }

        // The week's own titles and rooms are offered as the pupil types.
        readonly property var weekForSuggestions: [
            { title: "Physics", room: "Lab 2", minutes: 45, icon: "book.fill" },
            { title: "Physical training", room: "Gym", minutes: 45, icon: "book.fill" },
            { title: "Geophysics", minutes: 45, icon: "book.fill" },
            { title: "Physics", room: "Lab 2", minutes: 45, icon: "book.fill" },
        ]
        function suggestionTexts(field) {
            const list = findChild(field, "suggestionList")
            const texts = []
            for (let i = 0; i < list.count; ++i)
                texts.push(list.itemAtIndex(i).text)
            return texts
        }

        function test_suggestionsAreChosenByKeyboard_data() {
            return [
                { tag: "first, Return", keys: [Qt.Key_Down, Qt.Key_Return], title: "Physics" },
                { tag: "second, Enter", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Enter], title: "Physical training" },
                { tag: "down past the end stays", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Return],
                  title: "Geophysics" },
                { tag: "up from the second", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Up, Qt.Key_Return], title: "Physics" },
            ]
        }
        function test_suggestionsAreChosenByKeyboard(data) {
            fixture.setDay(1, 8, 0, weekForSuggestions)
            openLesson()
            const title = find(lessonSheet, "titleField")
            typeInto(title, "phys")
            const popup = findChild(title, "suggestionPopup")
            tryCompare(popup, "visible", true)
            // Those it begins first, the most used first; then those it is in.
            compare(suggestionTexts(title), ["Physics", "Physical training", "Geophysics"])
            const count = findChild(title, "suggestionCount")
            compare(count.text, "3 подсказки")
            compare(count.Accessible.role, Accessible.AlertMessage)
            const list = findChild(title, "suggestionList")
            compare(list.Accessible.role, Accessible.List)
            compare(list.itemAtIndex(0).Accessible.role, Accessible.ListItem)
            compare(list.itemAtIndex(0).Accessible.name, "Physics")

            for (const key of data.keys)
                keyClick(key)
            // Taken into the field and the draft, the sheet still open.
            compare(title.text, data.title)
            compare(ItemDraft.newLessonTitle, data.title)
            verify(title.activeFocus)
            tryCompare(popup, "visible", false)
            verify(SheetFlags.showingAddLessonSheet)
            compare(mondayTitles(), [])
            // The next Enter commits.
            keyClick(Qt.Key_Return)
            compare(mondayTitles(), [data.title])
        }

        function test_highlightIsSelectedForTheScreenReader() {
            fixture.setDay(1, 8, 0, weekForSuggestions)
            openLesson()
            const title = find(lessonSheet, "titleField")
            typeInto(title, "phys")
            const list = findChild(title, "suggestionList")
            tryCompare(findChild(title, "suggestionPopup"), "visible", true)
            compare(list.itemAtIndex(0).Accessible.selected, false)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare([list.itemAtIndex(0).Accessible.selected, list.itemAtIndex(1).Accessible.selected], [false, true])
            // Up past the first row goes back to the typing point: Enter commits what is typed.
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(list.itemAtIndex(0).Accessible.selected, false)
            keyClick(Qt.Key_Return)
            compare(mondayTitles(), ["phys"])
        }

        // Escape closes the list first and the sheet only at the second press;
        // Down opens the list again.
        function test_escapeClosesTheListBeforeTheSheet() {
            fixture.setDay(1, 8, 0, weekForSuggestions)
            openLesson()
            const title = find(lessonSheet, "titleField")
            typeInto(title, "phys")
            const popup = findChild(title, "suggestionPopup")
            tryCompare(popup, "visible", true)
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            verify(SheetFlags.showingAddLessonSheet)
            verify(title.activeFocus)
            keyClick(Qt.Key_Down)
            tryCompare(popup, "visible", true)
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            keyClick(Qt.Key_Escape)
            verify(!SheetFlags.showingAddLessonSheet)
            compare(mondayTitles(), [])
            compare(ItemDraft.newLessonTitle, "phys")
        }

        function test_roomSuggestionIsTakenByMouse() {
            fixture.setDay(1, 8, 0, weekForSuggestions)
            openLesson()
            typeInto(find(lessonSheet, "titleField"), "Chemistry")
            const room = find(lessonSheet, "roomField")
            typeInto(room, "l")
            const popup = findChild(room, "suggestionPopup")
            tryCompare(popup, "visible", true)
            compare(suggestionTexts(room), ["Lab 2"])
            compare(findChild(room, "suggestionCount").text, "1 подсказка")
            mouseClick(findChild(room, "suggestionList").itemAtIndex(0))
            compare(ItemDraft.newLessonRoom, "Lab 2")
            compare(room.text, "Lab 2")
            verify(room.activeFocus)
            tryCompare(popup, "visible", false)
            mouseClick(find(lessonSheet, "createLessonButton"))
            const items = fixture.storedItems(0)
            compare([items[0].title, items[0].room], ["Chemistry", "Lab 2"])
        }

        // Nothing is offered for a text put in by the sheet, nor once the
        // very text is typed.
        function test_nothingIsOfferedUntilThePupilTypes() {
            fixture.setDay(1, 8, 0, weekForSuggestions)
            ItemDraft.newLessonTitle = "Geo"
            const title = find(lessonSheet, "titleField")
            SheetFlags.showingAddLessonSheet = true
            tryCompare(lessonSheet, "position", 1)
            tryVerify(() => title.activeFocus)
            compare(title.text, "Geo")
            verify(!findChild(title, "suggestionPopup").visible)
            typeInto(title, "p")
            tryVerify(() => findChild(title, "suggestionPopup").visible)
            typeInto(title, "hysics")
            compare(title.text, "Geophysics")
            verify(!findChild(title, "suggestionPopup").visible)
            // Enter then commits at once.
            keyClick(Qt.Key_Return)
            compare(mondayTitles(), ["Geophysics"])
        }

        function test_dismissingTheLessonSheetOnlyClosesIt_data() {
            return [ { tag: "escape" }, { tag: "tap outside" } ]
        }
        function test_dismissingTheLessonSheetOnlyClosesIt(data) {
            openLesson()
            typeInto(find(lessonSheet, "titleField"), "Physics")
            if (data.tag === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, root.width / 2, 10)
            verify(!SheetFlags.showingAddLessonSheet)
            tryCompare(lessonSheet, "position", 0)
            compare(mondayTitles(), [])
            compare(fixture.haptics(), [])
            compare(ItemDraft.newLessonTitle, "Physics")
        }

        // Change an item in place.

        // The sheets opened on a card are named for the change, filled with
        // the item, and save it at its place with its id.
        function test_editSheetSavesTheItemInPlace() {
            fixture.setDay(0, 8, 30, [{ title: "Algebra", room: "204", minutes: 45, icon: "triangle.fill" },
                                      { title: "Перемена", lesson: false, minutes: 10, icon: "cup.and.saucer.fill" },
                                      { title: "Physics", minutes: 40, icon: "book.fill" }])
            const before = fixture.storedItems(0)
            opener.forceActiveFocus(Qt.TabFocusReason)
            ContentView.openEditSheet(0)
            tryCompare(lessonSheet, "position", 1)
            compare(lessonSheet.title, "Изменить урок")
            compare(lessonSheet.contentItem.parent.Accessible.name, "Изменить урок")
            compare(find(lessonSheet, "createLessonButton").text, "Сохранить")
            compare(find(lessonSheet, "titleField").text, "Algebra")
            compare(find(lessonSheet, "roomField").text, "204")
            verify(find(lessonSheet, "iconTile4").chosen)
            typeInto(find(lessonSheet, "titleField"), "II")
            mouseClick(find(lessonSheet, "createLessonButton"))
            tryCompare(lessonSheet, "position", 0)

            const after = fixture.storedItems(0)
            compare(after.map(item => item.id), before.map(item => item.id))
            compare(after[0].title, "AlgebraII")
            compare(after[0].room, "204")
            compare(after[0].icon, "triangle.fill")
            compare(after.slice(1), before.slice(1))
            tryVerify(() => opener.activeFocus, 2000, "the focus is back where the sheet was opened from")

            // The next new lesson is a new one again.
            openLesson()
            compare(lessonSheet.title, "Новый урок")
            compare(find(lessonSheet, "createLessonButton").text, "Создать урок")
            compare(find(lessonSheet, "titleField").text, "")
        }

        function test_editBreakSheetSavesItsLength() {
            fixture.setDay(0, 8, 30, [{ title: "Перемена", lesson: false, minutes: 20, icon: "cup.and.saucer.fill" }])
            const id = fixture.storedItems(0)[0].id
            ContentView.openEditSheet(0)
            tryCompare(breakSheet, "position", 1)
            compare(breakSheet.title, "Изменить перемену")
            compare(find(breakSheet, "createBreakButton").text, "Сохранить")
            compare(find(breakSheet, "durationSlider").value, 20)
            const slider = find(breakSheet, "durationSlider")
            mouseDrag(slider, slider.width / 2, slider.height / 2, slider.width, 0)
            mouseClick(find(breakSheet, "createBreakButton"))
            const items = fixture.storedItems(0)
            compare(items.length, 1)
            compare([items[0].id, items[0].minutes], [id, 60])
        }

        // Escape leaves the item as it was, whatever was typed.
        function test_escapeLeavesTheEditedItemAlone() {
            fixture.setDay(0, 8, 30, [{ title: "Algebra", room: "204", minutes: 45, icon: "triangle.fill" }])
            const before = fixture.storedItems(0)
            ContentView.openEditSheet(0)
            tryCompare(lessonSheet, "position", 1)
            typeInto(find(lessonSheet, "titleField"), "XYZ")
            keyClick(Qt.Key_Escape)
            tryCompare(lessonSheet, "position", 0)
            compare(fixture.storedItems(0), before)
            verify(!ContentView.canUndo)
        }

        // Copy a day.

        // The other days are offered as check boxes (not the day itself); the
        // button answers once one is ticked, and the day lands on each ticked
        // one under fresh ids.
        function test_copyDayCopiesToTheTickedDays() {
            fixture.setDay(0, 8, 30, [{ title: "Algebra", room: "204", minutes: 45, icon: "triangle.fill" },
                                      { title: "Перемена", lesson: false, minutes: 10, icon: "cup.and.saucer.fill" }])
            SheetFlags.showingCopyDaySheet = true
            tryCompare(copySheet, "position", 1)
            verify(!find(copySheet, "copyDayCheck0").visible)
            const copy = find(copySheet, "copyDayButton")
            verify(!copy.enabled)
            mouseClick(find(copySheet, "copyDayCheck1"))
            const wednesday = find(copySheet, "copyDayCheck2")
            wednesday.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(wednesday.checked)
            compare(wednesday.Accessible.name, "Среда")
            verify(copy.enabled)
            mouseClick(copy)
            verify(!SheetFlags.showingCopyDaySheet)

            const monday = fixture.storedItems(0)
            for (const day of [1, 2]) {
                const copied = fixture.storedItems(day)
                compare(copied.map(item => item.title), ["Algebra", "Перемена"])
                for (let i = 0; i < copied.length; ++i)
                    verify(copied[i].id !== monday[i].id)
            }
            compare(fixture.storedItems(3), [])
            verify(ContentView.canUndo)

            // Opened again, nothing is ticked.
            SheetFlags.showingCopyDaySheet = true
            tryCompare(copySheet, "position", 1)
            verify(!find(copySheet, "copyDayCheck1").checked)
            find(copySheet, "copyDayCancelButton").clicked()
            verify(!SheetFlags.showingCopyDaySheet)
        }

        // Add break.

        function test_breakSheetIsShortAndCreatesABreak() {
            ItemDraft.newBreakDuration = 35
            openBreak()
            compare(breakSheet.height, 280)
            const slider = find(breakSheet, "durationSlider")
            compare(slider.value, 10)
            compare([slider.from, slider.to, slider.stepSize], [5, 60, 5])
            mouseDrag(slider, slider.width / 2, slider.height / 2, slider.width, 0)
            compare(ItemDraft.newBreakDuration, 60)
            compare(find(breakSheet, "durationText").text, "60 мин")
            mouseDrag(slider, slider.width / 2, slider.height / 2, -slider.width, 0)
            compare(ItemDraft.newBreakDuration, 5)

            mouseClick(find(breakSheet, "createBreakButton"))
            const items = fixture.storedItems(0)
            compare(items.length, 1)
            compare([items[0].title, items[0].lesson, items[0].hasRoom, items[0].minutes, items[0].icon],
                    ["Перемена", false, false, 5, "cup.and.saucer.fill"])
            compare(fixture.haptics(), ["medium"])
            verify(!SheetFlags.showingAddBreakSheet)
        }

        // About and the theme picker.

        function swatch(rawValue) { return find(aboutSheet, "swatch_" + rawValue) }
        function ringShown(rawValue) { return findChild(swatch(rawValue), "swatchRing").visible }
        function ringColor(rawValue) { return findChild(swatch(rawValue), "swatchRing").border.color }

        function test_swatchRingFollowsTheStoredTheme_data() {
            return [
                { tag: "nothing stored", stored: null, ring: "blue" },
                { tag: "green", stored: "green", ring: "green" },
                { tag: "white", stored: "white", ring: "white" },
                { tag: "capitalised", stored: "Blue", ring: null },
                { tag: "empty text", stored: "", ring: null },
            ]
        }
        function test_swatchRingFollowsTheStoredTheme(data) {
            if (data.stored !== null)
                fixture.storeThemeText(data.stored)
            else
                fixture.storeThemeText("blue") // what a missing key reads as
            openAbout()
            for (const raw of ["blue", "green", "orange", "pink", "purple", "white"]) {
                compare(ringShown(raw), raw === data.ring, raw)
                compare(swatch(raw).Accessible.checked, raw === data.ring, raw)
            }
        }

        function test_ringColourAndOutlinePerAppearance_data() {
            return [
                { tag: "white in light", scheme: "light", theme: "white", ring: "#000000" },
                { tag: "white in dark", scheme: "dark", theme: "white", ring: "#a1b8fa" },
                { tag: "pink in light", scheme: "light", theme: "pink", ring: "#000000" },
                { tag: "pink in dark", scheme: "dark", theme: "pink", ring: "#ffffff" },
            ]
        }
        function test_ringColourAndOutlinePerAppearance(data) {
            AppPalette.colorScheme = data.scheme
            fixture.storeThemeText(data.theme)
            openAbout()
            verify(Qt.colorEqual(ringColor(data.theme), data.ring), "ring " + ringColor(data.theme))
            for (const raw of ["blue", "green", "orange", "pink", "purple", "white"]) {
                const disc = findChild(swatch(raw), "swatchDisc")
                compare(disc.border.width, raw === "white" ? 1 : 0, raw)
                const shadow = findChild(swatch(raw), "swatchShadow")
                fuzzyCompare(shadow.color.a, data.scheme === "light" ? 0.15 : 0.35, 0.01)
            }
        }

        function test_tappingASwatchStoresItsTheme() {
            openAbout()
            mouseClick(swatch("purple"))
            compare(fixture.storedThemeText(), "purple")
            compare(fixture.haptics(), ["medium"])
            tryVerify(() => ringShown("purple") && !ringShown("blue"))
            // The accent follows at once, the close button included.
            verify(Qt.colorEqual(Theme.buttonAccent, "#cfa8fa"), Theme.buttonAccent)
            verify(Qt.colorEqual(find(aboutSheet, "closeAboutButton").tint, "#cfa8fa"))

            // Tapping the chosen one again writes it again, with its haptic.
            mouseClick(swatch("purple"))
            compare(fixture.haptics(), ["medium", "medium"])
        }

        function test_understoodClosesWithALightHaptic() {
            openAbout()
            mouseClick(find(aboutSheet, "closeAboutButton"))
            verify(!SheetFlags.showingInfoSheet)
            compare(fixture.haptics(), ["light"])
            tryCompare(aboutSheet, "position", 0)
        }

        function test_swipingTheAboutSheetDownOnlyClosesIt() {
            openAbout()
            const title = aboutSheet.contentItem
            mouseDrag(title, title.width / 2, 40, 0, 500)
            tryCompare(aboutSheet, "position", 0)
            verify(!SheetFlags.showingInfoSheet)
            compare(fixture.haptics(), [])
        }
    }
}
