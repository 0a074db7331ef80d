import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Korvalo

// One lesson or break of the selected day with its move and delete controls.
// Everything shown comes from the item's row; the controls pass the card's own
// position to the screen state. The card itself is a button: activated (a
// click, Enter or Space, a screen reader's press) it opens its item's sheet to
// change it in place, and takes the focus back when the sheet closes. With the
// times shown ("Время на карточках") the length sits under the title beside
// the start and end, so the title has the card's width up to the controls, and
// the type label sits under the icon instead of in the corner by the ▾ button;
// with them off the card is drawn as it always was.
Item {
    id: card
    objectName: "scheduleCard" + index

    required property int index
    required property string itemId
    required property bool isLesson
    required property string title
    required property string room
    required property string durationText
    required property string minutesText
    required property string typeLabel
    required property string iconName
    required property bool canMoveUp
    required property bool canMoveDown
    required property bool showsRoomChip
    required property bool showsRoomPlaceholder
    // Today's change cancelled it: faded, struck through and said so.
    required property bool cancelledToday
    // "08:30–09:15" while the times are shown and it takes place.
    required property string timeRangeText
    // What a screen reader says for the card, and what its buttons name.
    required property string accessibleName
    required property string controlSubject

    readonly property bool timesShown: ContentView.showsCardTimes

    implicitHeight: Math.max(row.implicitHeight, 46) + 28

    // Read title, room, length, type, then its controls; pressing it edits.
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: card.activate()
    activeFocusOnTab: true
    Keys.onReturnPressed: card.activate()
    Keys.onEnterPressed: card.activate()
    Keys.onSpacePressed: card.activate()

    // The focus came with a click: no focus frame, as for the other controls.
    property bool pointerFocus: false
    // As controls have it: the focus is shown, so the sheet hands it back shown.
    readonly property bool visualFocus: activeFocus && !pointerFocus
    onActiveFocusChanged: if (!activeFocus) pointerFocus = false

    function activate() {
        if (!activeFocus)
            forceActiveFocus(Qt.OtherFocusReason)
        ContentView.openEditSheet(index)
    }

    // The control named `name` when it can take focus; for a move button
    // disabled at an end of the day, the other move button; "card" is the
    // card itself.
    function focusableControl(name) {
        if (name === "card")
            return card
        const order = name === "moveUpButton" ? [moveUpButton, moveDownButton, deleteButton]
                    : name === "moveDownButton" ? [moveDownButton, moveUpButton, deleteButton]
                    : [deleteButton]
        for (const control of order) {
            if (control.enabled)
                return control
        }
        return null
    }

    // Fill, then the stripe down the left edge following the card's rounded corners.
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.cardBackground
    }
    // A click anywhere but on the controls (which lie above) edits the item;
    // on a cut title or room it shows them whole instead, as a tap always has.
    MouseArea {
        objectName: "cardPressArea"
        anchors.fill: parent
        onPressed: mouse => {
            const inTip = wholeText.mapFromItem(this, mouse.x, mouse.y)
            mouse.accepted = !(wholeText.cut && wholeText.contains(inTip))
        }
        onClicked: {
            card.pointerFocus = true
            card.forceActiveFocus(Qt.MouseFocusReason)
            card.activate()
        }
    }
    // Around the controls, a disabled one included, a click stays with them:
    // it never opens the sheet.
    MouseArea {
        x: controls.x - 6
        width: card.width - x
        height: card.height
    }
    Rectangle {
        objectName: "cardFocusRing"
        anchors.fill: parent
        z: 2
        radius: 16
        color: "transparent"
        visible: card.visualFocus
        border.width: 2
        border.color: Theme.focusRing
    }
    Item {
        objectName: "stripe"
        width: 4
        height: parent.height
        clip: true
        readonly property color stripeColor: card.cancelledToday ? Theme.alpha(Theme.textSecondary, 0.4)
                                           : card.isLesson ? Theme.buttonAccent : Theme.breakStripe
        Rectangle {
            width: 32
            height: parent.height
            radius: 16
            color: parent.stripeColor
        }
    }

    // Badge, texts, duration and controls side by side, 16 apart, each
    // centred in the row's height; the texts take the width left over.
    Item {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: implicitHeight
        implicitHeight: Math.max(46, texts.height, durationBadge.height, controls.height)

        // Icon badge.
        Rectangle {
            id: iconBadge
            x: 12
            y: Math.round((row.height - height) / 2)
            width: 46
            height: 46
            radius: 23
            color: Theme.background

            Icon {
                anchors.centerIn: parent
                name: card.iconName
                color: Theme.buttonAccent
                size: Theme.iconPixels(20)
            }
        }

        // Title and, for a lesson, its room or the no-room note.
        Column {
            id: texts
            x: 12 + 46 + 16
            y: Math.round((row.height - height) / 2)
            width: Math.max(0, (card.timesShown ? controls.x : durationBadge.x) - 16 - x)
            height: Math.ceil(implicitHeight)
            spacing: 4

            // Long titles end in "…" after three lines.
            WordWrappedText {
                id: titleText
                objectName: "cardTitle"
                width: parent.width
                text: card.title
                color: Theme.textPrimary
                font.family: Theme.roundedFamily
                font.pixelSize: 17
                font.weight: Font.Bold
                font.strikeout: card.cancelledToday
            }
            // An empty, hidden Text still loads the face of its font: while
            // hidden, the label borrows the type label's, loaded for every card.
            Text {
                objectName: "cancelledLabel"
                visible: card.cancelledToday
                textFormat: Text.PlainText
                text: card.cancelledToday ? "ОТМЕНЕНО СЕГОДНЯ" : ""
                color: Theme.trashRed
                font: card.cancelledToday ? Qt.font({ family: Theme.roundedFamily, pixelSize: 11, weight: Font.Bold })
                                          : typeCaption.font
            }
            // The start and end, and beside them (or under them, when both
            // do not fit) the duration badge, placed from the row.
            Item {
                id: timeLine
                objectName: "timeLine"
                readonly property bool badgeBeside: timeText.implicitWidth + 8 + durationBadge.width <= width
                readonly property real timeHeight: Math.ceil(timeText.implicitHeight)
                readonly property real badgeX: timeText.text.length === 0 ? 0
                                               : badgeBeside ? Math.ceil(timeText.implicitWidth) + 8 : 0
                readonly property real badgeY: badgeBeside ? Math.round(Math.max(0, timeHeight - durationBadge.height) / 2)
                                                           : timeHeight + 4
                visible: card.timesShown
                width: parent.width
                height: !visible ? 0
                        : badgeBeside ? Math.max(timeHeight, durationBadge.height)
                        : timeHeight + 4 + durationBadge.height

                Text {
                    id: timeText
                    objectName: "cardTimeRange"
                    y: timeLine.badgeBeside ? Math.round((timeLine.height - timeLine.timeHeight) / 2) : 0
                    width: Math.min(implicitWidth, timeLine.width)
                    visible: text.length > 0
                    textFormat: Text.PlainText
                    text: card.timesShown ? card.timeRangeText : ""
                    elide: Text.ElideRight
                    color: Theme.textSecondary
                    // The duration's face, so no other is loaded for it.
                    font: durationLabel.font
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Rectangle {
                objectName: "roomChip"
                visible: card.showsRoomChip
                width: Math.min(roomText.implicitWidth + 16, parent.width)
                height: roomText.implicitHeight + 6
                radius: 6
                color: Theme.timeBoxBg

                Text {
                    id: roomText
                    objectName: "roomText"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.parent.width - 16)
                    textFormat: Text.PlainText
                    text: card.room
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: Theme.textSecondary
                    font.family: Theme.roundedFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Text {
                objectName: "roomPlaceholder"
                visible: card.showsRoomPlaceholder
                // Laid out only while shown: a card with a room never
                // needs the note's font (hidden, it borrows the room's).
                textFormat: Text.PlainText
                text: card.showsRoomPlaceholder ? "Кабинет не указан" : ""
                color: Theme.cardNote
                font: card.showsRoomPlaceholder ? Qt.font({ family: Theme.standardFamily, pixelSize: 11 }) : roomText.font
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        // Where the card cuts the title or the room, the whole of both.
        WholeTextTip {
            id: wholeText
            objectName: "cardWholeText"
            x: texts.x
            y: texts.y
            width: texts.width
            height: texts.height
            text: card.showsRoomChip && card.room.length > 0 ? card.title + "\n" + card.room : card.title
            cut: titleText.truncated || roomText.truncated
            shown: moveUpButton.activeFocus || deleteButton.activeFocus || moveDownButton.activeFocus
        }

        // Duration badge.
        Rectangle {
            id: durationBadge
            objectName: "durationBadge"
            // Whole pixels wide and high, so its edges and the texts beside it stay sharp.
            x: card.timesShown ? texts.x + timeLine.badgeX : controls.x - 16 - width
            y: card.timesShown ? texts.y + timeLine.y + timeLine.badgeY : Math.round((row.height - height) / 2)
            width: Math.ceil(implicitWidth)
            height: Math.ceil(implicitHeight)
            implicitWidth: durationLabel.width + 20
            implicitHeight: durationLabel.implicitHeight + 12
            radius: 12
            color: Theme.timeBoxBg
            border.width: 1
            border.color: Theme.badgeBorder

            // "⏱ 45 мин". The stopwatch sign is a picture of the colour emoji,
            // drawn where the text would draw the emoji's glyph at 13 px: a
            // 13 × 12 picture from a pixel left of the pen, its top 10 above the
            // baseline; the glyph advances 12.75 before the rest of the text.
            Text {
                id: durationLabel
                objectName: "durationLabel"
                anchors.centerIn: parent
                leftPadding: 12.75
                // A duration wider than half the room the texts and the badge
                // share (the row less its insets, badge, controls and gaps)
                // breaks onto more lines: every digit shows, the title keeps room.
                width: Math.min(implicitWidth, Math.max(90, (row.width - 150) / 2))
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: " " + card.minutesText
                color: Theme.textPrimary
                font.family: Theme.roundedFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: card.durationText

                Image {
                    objectName: "stopwatchSign"
                    x: -1
                    y: Math.round(durationLabel.baselineOffset) - 10
                    width: 13
                    height: 12
                    sourceSize.width: Math.round(width * Screen.devicePixelRatio)
                    sourceSize.height: Math.round(height * Screen.devicePixelRatio)
                    smooth: true
                    source: "image://icon/emoji.stopwatch"
                }
            }
        }

        // Type label in the card's bottom right corner, over everything; in
        // the row so that it is read before the controls.
        Text {
            id: typeCaption
            objectName: "typeLabel"
            x: card.timesShown ? iconBadge.x + Math.round((iconBadge.width - width) / 2) : row.width - 6 - width
            y: card.timesShown ? iconBadge.y + iconBadge.height + 4 : card.height - row.y - 6 - height
            z: 1
            textFormat: Text.PlainText
            text: card.typeLabel
            color: Theme.cardCaption
            font.family: Theme.roundedFamily
            font.pixelSize: 9
            font.weight: Font.Bold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // Move up, delete, move down, each named with the card's title.
        Column {
            id: controls
            x: row.width - 12 - width
            y: Math.round((row.height - height) / 2)
            width: 32
            spacing: 12

            // Each keeps the pupil's place: focus follows the moved card, or
            // goes to the neighbouring card itself after a delete (not to its
            // delete button, which a second Return would press).
            CardControl {
                id: moveUpButton
                objectName: "moveUpButton"
                iconName: "chevron.up"
                iconPointSize: 12
                iconColor: Theme.textSecondary
                Accessible.name: "Переместить вверх: " + card.controlSubject
                enabled: card.canMoveUp
                onClicked: {
                    const view = card.ListView.view
                    const to = card.index - 1
                    ContentView.moveItemUp(card.index)
                    view.focusCard(to, objectName)
                }
            }
            CardControl {
                id: deleteButton
                objectName: "deleteButton"
                iconName: "trash.fill"
                iconPointSize: 13
                iconColor: Theme.trashRed
                Accessible.name: "Удалить: " + card.controlSubject
                onClicked: {
                    const view = card.ListView.view
                    const at = card.index
                    ContentView.deleteItem(at)
                    view.focusCard(Math.min(at, view.count - 1), "card")
                }
            }
            CardControl {
                id: moveDownButton
                objectName: "moveDownButton"
                iconName: "chevron.down"
                iconPointSize: 12
                iconColor: Theme.textSecondary
                Accessible.name: "Переместить вниз: " + card.controlSubject
                enabled: card.canMoveDown
                onClicked: {
                    const view = card.ListView.view
                    const to = card.index + 1
                    ContentView.moveItemDown(card.index)
                    view.focusCard(to, objectName)
                }
            }
        }
    }

    // A bare icon button; dimmed to 0.2 exactly while it is disabled. It draws
    // everything itself, so it is made from the template, not a styled button.
    component CardControl: T.Button {
        id: control

        property string iconName
        property int iconPointSize: 12
        property color iconColor

        width: 32
        height: 18
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.onPressAction: control.clicked()
        Keys.onReturnPressed: control.clicked()
        Keys.onEnterPressed: control.clicked()

        background: Rectangle {
            radius: 6
            color: control.down ? Theme.alpha(Theme.textSecondary, 0.15) : "transparent"
            border.width: control.visualFocus ? 2 : 0
            border.color: Theme.focusRing
        }
        contentItem: Item {
            Icon {
                objectName: "controlIcon"
                anchors.centerIn: parent
                name: control.iconName
                color: control.enabled ? control.iconColor : Theme.alpha(control.iconColor, 0.2)
                size: Theme.iconPixels(control.iconPointSize)
            }
        }
    }
}
