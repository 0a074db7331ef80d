import QtQuick
import QtQuick.Layouts
import Korvalo

// Chooses the length of a new break; "Создать перемену" appends it, as does
// Enter on the length. Opened on a break's card, it changes that break's
// length: "Изменить перемену".
BottomSheet {
    id: sheet
    objectName: "addBreakSheet"

    height: 280
    title: ItemDraft.editing ? "Изменить перемену" : "Новая перемена"
    shown: SheetFlags.showingAddBreakSheet
    firstFocus: duration.slider
    onDismissed: SheetFlags.showingAddBreakSheet = false

    ColumnLayout {
        anchors.fill: parent
        spacing: 25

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

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 12

            SectionCaption { text: "ДЛИТЕЛЬНОСТЬ ПЕРЕМЕНЫ"; rounded: false; font.pixelSize: 11 }
            DurationRow {
                id: duration
                objectName: "breakDuration"
                Layout.fillWidth: true
                label: "ДЛИТЕЛЬНОСТЬ ПЕРЕМЕНЫ"
                from: 5
                to: 60
                minutes: ItemDraft.newBreakDuration
                onMoved: value => ItemDraft.setNewBreakDurationFromSlider(value)
                onAccepted: createButton.commit()
            }
        }

        Item { Layout.fillHeight: true }

        ProminentGlassButton {
            id: createButton
            objectName: "createBreakButton"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 25
            text: ItemDraft.editing ? "Сохранить" : "Создать перемену"
            tint: Theme.buttonAccent
            onClicked: ContentView.createBreak()
            // Enter on the length: as a click, and only when a click would do.
            function commit() {
                if (enabled)
                    clicked()
            }
        }
    }
}
