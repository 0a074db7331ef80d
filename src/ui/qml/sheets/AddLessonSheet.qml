import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalo

// Composes a new lesson in the screen state's new-lesson values: title, room,
// length and icon. "Создать урок" hands it to the screen state, which decides
// whether it is added and closes the sheet when it is. Opened on a lesson's
// card, it changes that lesson instead: "Изменить урок", "Сохранить".
BottomSheet {
    id: sheet
    objectName: "addLessonSheet"

    title: ItemDraft.editing ? "Изменить урок" : "Новый урок"
    shown: SheetFlags.showingAddLessonSheet
    firstFocus: titleField
    onDismissed: SheetFlags.showingAddLessonSheet = false

    ColumnLayout {
        anchors.fill: parent
        spacing: 20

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

        Flickable {
            id: form
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: fields.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            ColumnLayout {
                id: fields
                x: 24
                width: form.width - 48
                spacing: 15

                SectionCaption { text: "НАЗВАНИЕ"; rounded: false; font.pixelSize: 11 }
                FormTextField {
                    id: titleField
                    objectName: "titleField"
                    Layout.fillWidth: true
                    label: "НАЗВАНИЕ"
                    placeholderText: "Например, Алгебра"
                    text: ItemDraft.newLessonTitle
                    onTextEdited: ItemDraft.newLessonTitle = text
                }

                SectionCaption { text: "КАБИНЕТ"; rounded: false; font.pixelSize: 11 }
                FormTextField {
                    objectName: "roomField"
                    Layout.fillWidth: true
                    label: "КАБИНЕТ"
                    placeholderText: "Например, Каб. 400"
                    text: ItemDraft.newLessonRoom
                    onTextEdited: ItemDraft.newLessonRoom = text
                }

                SectionCaption { text: "ДЛИТЕЛЬНОСТЬ (МИНУТ)"; rounded: false; font.pixelSize: 11 }
                DurationRow {
                    objectName: "lessonDuration"
                    Layout.fillWidth: true
                    label: "ДЛИТЕЛЬНОСТЬ (МИНУТ)"
                    from: 5
                    to: 90
                    minutes: ItemDraft.newLessonDuration
                    onMoved: value => ItemDraft.setNewLessonDurationFromSlider(value)
                }

                SectionCaption { text: "ВЫБОР ИКОНКИ"; rounded: false; font.pixelSize: 11 }
                Flickable {
                    id: iconStrip
                    objectName: "iconStrip"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    contentWidth: tiles.width
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Row {
                        id: tiles
                        y: 4
                        spacing: 12

                        Repeater {
                            model: ContentView.lessonIcons
                            IconTile {
                                required property string modelData
                                required property int index
                                objectName: "iconTile" + index
                                iconName: modelData
                                spokenName: ContentView.lessonIconNames[index]
                                chosen: modelData === ItemDraft.newLessonIcon
                                onClicked: ItemDraft.chooseLessonIcon(modelData)
                                onActiveFocusChanged: if (activeFocus) iconStrip.reveal(this)
                            }
                        }
                    }

                    function reveal(tile) {
                        if (tile.x < contentX)
                            contentX = tile.x
                        else if (tile.x + tile.width > contentX + width)
                            contentX = tile.x + tile.width - width
                    }
                }
            }
        }

        ProminentGlassButton {
            objectName: "createLessonButton"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 25
            text: ItemDraft.editing ? "Сохранить" : "Создать урок"
            tint: Theme.buttonAccent
            onClicked: ContentView.createLesson()
        }
    }
}
