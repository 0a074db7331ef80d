import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalo

// How early or late the school's bell runs, in whole seconds: one slider, a
// single Tab stop with the slider role. The arrow keys step a second, Page Up
// and Page Down ten, Home and End go to the ends; the text above says it in
// words ("звонок на 40 с раньше"), and so does the slider's description, which
// is what a screen reader can rely on (Qt 6.4's bridge reports no range for a
// Qt Quick slider). Qt 6.4's SpinBox hands its focus to its text item, so a
// screen reader would land on an unnamed text; extra −/+ buttons would make
// three stops for one number.
Item {
    id: row

    readonly property alias slider: slider

    implicitHeight: layout.implicitHeight + 24

    ColumnLayout {
        id: layout
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                objectName: "bellOffsetText"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: SchoolLife.bellOffsetText
                color: Theme.textPrimary
                font.family: Theme.roundedFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "bellOffsetValue"
                textFormat: Text.PlainText
                text: (slider.value > 0 ? "+" : slider.value < 0 ? "\u2212" : "") + Math.abs(slider.value) + " с"
                color: Theme.textPrimary
                font.family: Theme.monoFamily
                font.pixelSize: 15
                font.weight: Font.Bold
            }
        }

        Slider {
            id: slider
            objectName: "bellOffsetSlider"
            Layout.fillWidth: true
            from: SchoolLife.minBellOffsetSeconds
            to: SchoolLife.maxBellOffsetSeconds
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: SchoolLife.bellOffsetSeconds
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Сдвиг звонков"
            Accessible.description: SchoolLife.bellOffsetText
            onMoved: store(value)
            Keys.onPressed: event => {
                // Up and Down as well as Left and Right, as a spin box would.
                const jumps = {
                    [Qt.Key_Up]: Math.min(to, value + 1),
                    [Qt.Key_Down]: Math.max(from, value - 1),
                    [Qt.Key_PageUp]: Math.min(to, value + 10),
                    [Qt.Key_PageDown]: Math.max(from, value - 10),
                    [Qt.Key_Home]: from,
                    [Qt.Key_End]: to
                }
                if (!(event.key in jumps))
                    return
                event.accepted = true
                store(jumps[event.key])
            }

            // Through the store: the slider keeps showing what took effect.
            function store(seconds) {
                SchoolLife.bellOffsetSeconds = Math.round(seconds)
                value = Qt.binding(() => SchoolLife.bellOffsetSeconds)
            }

            background: Item {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                implicitWidth: 200
                implicitHeight: 4
                width: slider.availableWidth
                height: 4

                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    color: Theme.alpha(Theme.textSecondary, 0.3)
                }
                // The mark of "on time", in the middle.
                Rectangle {
                    x: parent.width / 2 - 1
                    y: -4
                    width: 2
                    height: 12
                    color: Theme.alpha(Theme.textSecondary, 0.6)
                }
            }

            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                implicitWidth: 26
                implicitHeight: 26
                radius: 13
                color: "white"
                border.width: slider.visualFocus ? 2 : 0.5
                border.color: slider.visualFocus ? Theme.focusRing : Qt.rgba(0, 0, 0, 0.12)
            }
        }
    }
}
