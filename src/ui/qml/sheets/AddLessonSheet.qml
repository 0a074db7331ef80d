pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalo

// Composes a new lesson in the screen state's new-lesson values: title, room,
// length and icon. "Создать урок" hands it to the screen state, which decides
// whether it is added and closes the sheet when it is; Enter in a field does
// the same. The title and the room offer what the week already holds. Opened
// on a lesson's card, it changes that lesson instead: "Изменить урок", "Сохранить".
BottomSheet {
    id: sheet
    objectName: "addLessonSheet"

    title: ItemDraft.editing ? "Изменить урок" : "Новый урок"
    shown: SheetFlags.showingAddLessonSheet
    firstFocus: titleField
    onDismissed: SheetFlags.showingAddLessonSheet = false
    // The strip shows the chosen icon, wherever the arrows left it last time.
    onAboutToShow: iconStrip.revealChosen()

    // Where the chosen icon is among the tiles; -1 when none shows it.
    function chosenIconIndex(): int {
        const icons = ContentView.lessonIcons
        for (let i = 0; i < icons.length; ++i) {
            if (icons[i] === ItemDraft.newLessonIcon)
                return i
        }
        return -1
    }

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
                SuggestingTextField {
                    id: titleField
                    objectName: "titleField"
                    Layout.fillWidth: true
                    label: "НАЗВАНИЕ"
                    placeholderText: "Например, Алгебра"
                    text: ItemDraft.newLessonTitle
                    suggestions: ContentView.titleSuggestions
                    onTextEdited: ItemDraft.newLessonTitle = text
                    onTaken: chosen => ItemDraft.newLessonTitle = chosen
                    onAccepted: createButton.commit()
                }

                SectionCaption { text: "КАБИНЕТ"; rounded: false; font.pixelSize: 11 }
                SuggestingTextField {
                    objectName: "roomField"
                    Layout.fillWidth: true
                    label: "КАБИНЕТ"
                    placeholderText: "Например, Каб. 400"
                    text: ItemDraft.newLessonRoom
                    suggestions: ContentView.roomSuggestions
                    onTextEdited: ItemDraft.newLessonRoom = text
                    onTaken: chosen => ItemDraft.newLessonRoom = chosen
                    onAccepted: createButton.commit()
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
                    onAccepted: createButton.commit()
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

                    // One radio group: the chosen tile is its one Tab stop
                    // (the first while none is chosen), the arrows move the choice.
                    Row {
                        id: tiles
                        y: 4
                        spacing: 12
                        Accessible.role: Accessible.Grouping
                        Accessible.name: "Иконка урока"

                        readonly property bool anyChosen: sheet.chosenIconIndex() >= 0

                        Repeater {
                            id: iconRepeater
                            model: ContentView.lessonIcons
                            IconTile {
                                required property string modelData
                                required property int index
                                objectName: "iconTile" + index
                                iconName: modelData
                                spokenName: ContentView.lessonIconNames[index]
                                chosen: modelData === ItemDraft.newLessonIcon
                                tabStop: chosen || (index === 0 && !tiles.anyChosen)
                                onClicked: ItemDraft.chooseLessonIcon(modelData)
                                onActiveFocusChanged: if (activeFocus) iconStrip.reveal(this)
                                onStepped: delta => {
                                    const next = iconRepeater.itemAt(index + delta) as IconTile
                                    if (!next)
                                        return
                                    next.forceActiveFocus(Qt.TabFocusReason)
                                    ItemDraft.chooseLessonIcon(next.iconName)
                                }
                            }
                        }
                    }

                    function revealChosen() {
                        const chosen = iconRepeater.itemAt(sheet.chosenIconIndex())
                        contentX = 0
                        if (chosen)
                            reveal(chosen)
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
            id: createButton
            objectName: "createLessonButton"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 25
            text: ItemDraft.editing ? "Сохранить" : "Создать урок"
            tint: Theme.buttonAccent
            onClicked: ContentView.createLesson()
            // Enter in a field: as a click, and only when a click would do.
            function commit() {
                if (enabled)
                    clicked()
            }
        }
    }
}
