import QtQuick
import QtTest
import Korvalo

// The lock-screen preview's white texts stay readable in both appearances:
// sampled from the drawn overlay, the card behind them gives at least 4.5:1.
Item {
    id: root
    width: 390
    height: 844

    TrackingOverlay {
        id: overlay
        anchors.fill: parent
    }

    TestCase {
        name: "LockScreenPreview"
        when: windowShown

        function init() {
            fixture.reset()
        }
        function cleanup() {
            ContentView.stopDayTracking()
        }

        function luminance(c) {
            const lin = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
        }

        function test_whiteTextsReadable_data() {
            return [{ tag: "light", scheme: "light" }, { tag: "dark", scheme: "dark" }]
        }
        function test_whiteTextsReadable(data) {
            AppPalette.colorScheme = data.scheme
            fixture.setDay(0, 8, 30, [{ title: "Алгебра", room: "204", minutes: 45, icon: "triangle.fill" }])
            fixture.setNow(8, 40)
            ContentView.startDayTracking()
            tryCompare(overlay, "covering", true)
            const line = findChild(overlay, "previewLine1")
            verify(line !== null)
            verify(waitForItemPolished(overlay))
            const image = grabImage(overlay)
            // Just left of the first line's text, inside the card: the backdrop.
            const p = line.mapToItem(overlay, -4, line.height / 2)
            const behind = image.pixel(Math.round(p.x), Math.round(p.y))
            const ratio = (1.05) / (luminance(behind) + 0.05)
            verify(ratio >= 4.5, data.scheme + ": white on " + behind + " is " + ratio.toFixed(2) + ":1")
        }
    }
}
