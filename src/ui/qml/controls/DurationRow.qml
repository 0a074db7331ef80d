import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalo

// A minutes slider in steps of 5 beside the chosen length ("45 мин"). The slider
// shows `minutes` and reports every move through `moved(value)`; the owner
// stores it, so the row keeps no value of its own. Enter on the slider is
// `accepted`, for the owner's default button.
Rectangle {
    id: row

    property string label
    property int minutes
    property real from: 5
    property real to: 90
    signal moved(real value)
    signal accepted()

    readonly property alias slider: slider

    implicitHeight: 56
    radius: 10
    color: Theme.background

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8

        Slider {
            id: slider
            objectName: "durationSlider"
            Layout.fillWidth: true
            from: row.from
            to: row.to
            stepSize: 5
            snapMode: Slider.SnapAlways
            value: row.minutes
            focusPolicy: Qt.StrongFocus
            Accessible.name: row.label
            onMoved: row.moved(value)
            Keys.onReturnPressed: row.accepted()
            Keys.onEnterPressed: row.accepted()
            // Beside the arrows' single steps: Home and End jump to the ends,
            // Page Up and Page Down take 15 minutes at a time.
            Keys.onPressed: event => {
                const jumps = {
                    [Qt.Key_Home]: from,
                    [Qt.Key_End]: to,
                    [Qt.Key_PageUp]: Math.min(to, value + 3 * stepSize),
                    [Qt.Key_PageDown]: Math.max(from, value - 3 * stepSize)
                }
                if (!(event.key in jumps))
                    return
                event.accepted = true
                // Through the owner, as for a drag: the value stays bound to `minutes`.
                if (jumps[event.key] !== value)
                    row.moved(jumps[event.key])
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
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: Theme.buttonAccent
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

        Text {
            objectName: "durationText"
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            textFormat: Text.PlainText
            text: row.minutes + " мин"
            color: Theme.textPrimary
            font.family: Theme.monoFamily
            font.pixelSize: 16
            font.weight: Font.Bold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
