pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// Five equal tabs, Monday to Friday. The selected one is bold in the primary
// text colour over an accent underline; the change rides on the selection's
// spring.
Row {
    id: tabs
    objectName: "dayTabs"

    Repeater {
        model: ContentView.days

        // A page tab, selected while its day is shown, named with the whole day.
        TabButton {
            id: tab
            objectName: "dayTab" + index

            required property int index
            required property string modelData

            readonly property bool selected: index === ContentView.selectedDayIndex
            // 0 for an unselected tab, 1 for the selected one; everything that
            // marks the selection is drawn from this one animated value.
            property real selectedness: selected ? 1 : 0
            Behavior on selectedness {
                enabled: Theme.motion.springing && !Theme.motion.still
                SpringAnimation { spring: Theme.motion.spring; damping: Theme.motion.damping; epsilon: 0.005 }
            }

            width: tabs.width / 5
            padding: 0
            topPadding: 4
            checked: selected
            focusPolicy: Qt.StrongFocus
            text: modelData
            Accessible.name: ContentView.dayNames[index]
            Accessible.selectable: true
            Accessible.selected: selected
            Accessible.onPressAction: tab.clicked()
            Keys.onReturnPressed: tab.clicked()
            Keys.onEnterPressed: tab.clicked()
            onClicked: ContentView.selectDay(index)

            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: tab.visualFocus ? 2 : 0
                border.color: Theme.focusRing
            }

            contentItem: Column {
                spacing: 8

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: tab.modelData
                    color: Theme.mix(Theme.textSecondary, Theme.textPrimary, tab.selectedness)
                    font.family: Theme.roundedFamily
                    font.pixelSize: 16
                    font.weight: tab.selectedness > 0.5 ? Font.Bold : Font.Medium
                }
                Rectangle {
                    objectName: "underline"
                    width: parent.width
                    height: 3
                    radius: 1.5
                    color: Theme.buttonAccent
                    opacity: tab.selectedness
                }
            }
        }
    }
}
