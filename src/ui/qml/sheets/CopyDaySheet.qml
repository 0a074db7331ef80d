pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalo

// "Скопировать день в…": the selected day's lessons, breaks and first bell
// over the days ticked here. Each opening starts with none ticked; the button
// answers once one is. Undone like any other edit.
BottomSheet {
    id: sheet
    objectName: "copyDaySheet"

    height: Math.min(parent ? parent.height - 44 : 0, 520)
    title: "Скопировать день"
    shown: SheetFlags.showingCopyDaySheet
    onDismissed: SheetFlags.showingCopyDaySheet = false
    firstFocus: days.itemAt(ContentView.selectedDayIndex === 0 ? 1 : 0)

    // The ticked days, by index (0 Monday).
    property var chosen: []
    onAboutToShow: chosen = []

    function toggle(day) {
        chosen = chosen.includes(day) ? chosen.filter(d => d !== day) : chosen.concat([day])
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 25
            textFormat: Text.PlainText
            text: sheet.title
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 20
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "copyDayExplanation"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            textFormat: Text.PlainText
            text: ContentView.dayNames[ContentView.selectedDayIndex]
                  + ": уроки, перемены и первый звонок заменят то, что есть в выбранных днях."
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: dayColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: dayColumn
                x: 24
                width: parent.width - 48
                spacing: 8

                Repeater {
                    id: days
                    model: ContentView.dayNames
                    DayCheck {
                        required property string modelData
                        required property int index
                        objectName: "copyDayCheck" + index
                        width: dayColumn.width
                        visible: index !== ContentView.selectedDayIndex
                        text: modelData
                        checked: sheet.chosen.includes(index)
                        onToggled: sheet.toggle(index)
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 25
            spacing: 12

            GlassButton {
                objectName: "copyDayCancelButton"
                Layout.fillWidth: true
                text: "Отмена"
                onClicked: SheetFlags.showingCopyDaySheet = false
            }
            ProminentGlassButton {
                objectName: "copyDayButton"
                Layout.fillWidth: true
                text: "Скопировать"
                tint: Theme.buttonAccent
                enabled: sheet.chosen.length > 0
                onClicked: ContentView.copyDayTo(sheet.chosen)
            }
        }
    }

    // One day to copy over: its name and a box ticked while it is chosen.
    component DayCheck: CheckBox {
        id: check
        leftPadding: 12
        rightPadding: 12
        topPadding: 10
        bottomPadding: 10
        spacing: 12
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        Keys.onReturnPressed: check.flip()
        Keys.onEnterPressed: check.flip()
        function flip() {
            toggle()
            toggled()
        }

        background: Rectangle {
            radius: 12
            color: Theme.alpha(Theme.textSecondary, check.hovered ? 0.16 : 0.1)
            border.width: check.visualFocus ? 2 : 0
            border.color: Theme.focusRing
        }
        indicator: Rectangle {
            x: check.leftPadding
            y: check.topPadding + (check.availableHeight - height) / 2
            implicitWidth: 24
            implicitHeight: 24
            radius: 6
            color: check.checked ? Theme.buttonAccent : "transparent"
            border.width: check.checked ? 0 : 2
            border.color: Theme.textSecondary
            Icon {
                anchors.centerIn: parent
                visible: check.checked
                name: "checkmark"
                color: Theme.prominentButtonTextColor
                size: Theme.iconPixels(14)
            }
        }
        contentItem: Text {
            leftPadding: check.indicator.width + check.spacing
            textFormat: Text.PlainText
            text: check.text
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            verticalAlignment: Text.AlignVCenter
        }
    }
}
