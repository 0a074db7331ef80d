import QtQuick
import QtTest
import Korvalo

// Every text a screen shows reads against what is drawn behind it, in every
// theme and appearance: measured on the drawn pixels of each text's glyph box
// (its most common colour against the one farthest from it), at least 4.5:1,
// or 3:1 for large text (24 px, or 18.66 px bold). The window is tall enough
// for every screen to show whole, so nothing is measured under another layer.
// Disabled controls are left out: they are faded on purpose.
Item {
    id: root
    width: 390
    height: 2400

    EditorScreen {
        id: editor
        anchors.fill: parent
    }
    TrackingOverlay {
        id: overlay
        width: parent.width
        height: parent.height
    }
    SettingsSheet { id: settingsSheet }
    AddLessonSheet { id: lessonSheet }
    AboutSheet { id: aboutSheet }

    TestCase {
        name: "Contrast"
        when: windowShown

        readonly property var monday: [
            { title: "Алгебра", room: "204", minutes: 45, icon: "triangle.fill" },
            { title: "Перемена", lesson: false, minutes: 10, icon: "cup.and.saucer.fill" },
            { title: "Физика", room: "400", minutes: 45, icon: "atom" },
        ]

        function init() {
            fixture.reset()
            tryCompare(overlay, "visible", false)
            fixture.setDay(0, 8, 30, monday)
        }
        function cleanup() {
            ContentView.stopDayTracking()
            SheetFlags.showingSettingsSheet = false
            SheetFlags.showingAddLessonSheet = false
            SheetFlags.showingInfoSheet = false
            tryCompare(settingsSheet, "position", 0)
            tryCompare(lessonSheet, "position", 0)
            tryCompare(aboutSheet, "position", 0)
        }

        // The screens that show the prominent buttons, the action rows and
        // the texts in the accent; each returns the layer on top.
        readonly property var screens: ["editor", "settings", "new lesson", "about", "before the first bell",
            "in a lesson", "day over"]
        function show(screen) {
            switch (screen) {
            case "settings":
                ContentView.openSettingsSheet()
                tryCompare(settingsSheet, "position", 1)
                return settingsSheet.contentItem
            case "new lesson":
                ContentView.openAddLessonSheet()
                ItemDraft.newLessonTitle = "Химия"
                tryCompare(lessonSheet, "position", 1)
                return lessonSheet.contentItem
            case "about":
                ContentView.openInfoSheet()
                tryCompare(aboutSheet, "position", 1)
                return aboutSheet.contentItem
            case "before the first bell":
                track(8, 10)
                return overlay
            case "in a lesson":
                track(8, 40)
                return overlay
            case "day over":
                track(11, 0)
                return overlay
            }
            return editor
        }
        function track(hour, minute) {
            fixture.setNow(hour, minute)
            ContentView.startDayTracking()
            tryCompare(overlay, "covering", true)
        }

        function test_everyTextReads_data() {
            const rows = []
            for (const scheme of ["light", "dark"]) {
                for (const theme of ["blue", "green", "orange", "pink", "purple", "white"]) {
                    for (const screen of screens)
                        rows.push({ tag: scheme + ", " + theme + ", " + screen, scheme: scheme, theme: theme, screen: screen })
                }
            }
            return rows
        }

        // Drawn at full strength: visible, enabled and not faded by any ancestor.
        function shownWhole(item) {
            for (let a = item; a; a = a.parent) {
                if (!a.visible || a.opacity < 1 || a.enabled === false)
                    return false
            }
            return true
        }
        // The text's glyph box in window coordinates, cut to the ancestors that clip.
        function glyphBox(text) {
            const left = text.horizontalAlignment === Text.AlignHCenter
                    ? (text.width - text.contentWidth) / 2
                    : text.horizontalAlignment === Text.AlignRight
                      ? text.width - text.rightPadding - text.contentWidth : text.leftPadding
            const top = text.verticalAlignment === Text.AlignVCenter
                    ? (text.height - text.contentHeight) / 2
                    : text.verticalAlignment === Text.AlignBottom
                      ? text.height - text.bottomPadding - text.contentHeight : text.topPadding
            const p = text.mapToItem(null, left, top)
            let box = { x: p.x, y: p.y, right: p.x + Math.min(text.contentWidth, text.width), bottom: p.y + Math.min(text.contentHeight, text.height) }
            for (let a = text.parent; a; a = a.parent) {
                if (!a.clip)
                    continue
                const c = a.mapToItem(null, 0, 0)
                box = { x: Math.max(box.x, c.x), y: Math.max(box.y, c.y),
                        right: Math.min(box.right, c.x + a.width), bottom: Math.min(box.bottom, c.y + a.height) }
            }
            return box
        }
        function texts(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (!child.visible)
                    continue
                // Text items (not the editable fields): they alone can be cut.
                if (child.truncated !== undefined && child.contentWidth !== undefined
                        && typeof child.text === "string" && child.text.trim().length > 0 && shownWhole(child))
                    found.push(child)
                texts(child, found)
            }
            return found
        }

        function test_everyTextReads(data) {
            AppPalette.colorScheme = data.scheme
            fixture.storeThemeText(data.theme)
            const layer = show(data.screen)
            verify(waitForItemPolished(layer))
            verify(fixture.grabWindowOf(layer))
            const found = texts(layer, [])
            verify(found.length > 0, "the screen shows texts")
            const failures = []
            for (const text of found) {
                const box = glyphBox(text)
                // A text cut away by its clipping parent is not drawn.
                if (box.bottom - box.y < text.fontInfo.pixelSize / 2 || box.right - box.x < 2)
                    continue
                const large = text.fontInfo.pixelSize >= 24 || (text.fontInfo.pixelSize >= 18.66 && text.font.weight >= Font.Bold)
                const needed = large ? 3 : 4.5
                const drawn = fixture.drawnContrast(Qt.rect(box.x, box.y, box.right - box.x, box.bottom - box.y))
                if (drawn.ratio < needed)
                    failures.push("\"" + text.text + "\" " + drawn.foreground + " on " + drawn.background
                                  + ": " + drawn.ratio.toFixed(2) + ":1")
            }
            compare(failures, [], failures.join("; "))
        }
    }
}
