import QtQuick
import QtQuick.Layouts
import Korvalo

// Inside a lesson or break: the progress ring with the time left, the current
// item's card and what comes next.
ColumnLayout {
    id: content
    objectName: "activeContent"

    readonly property var model: ContentView.overlay

    spacing: 35

    Item {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: ring.implicitWidth
        implicitHeight: ring.implicitHeight

        ProgressRing {
            id: ring
            objectName: "progressRing"
            anchors.fill: parent
            progress: content.model.progress
        }
        Column {
            anchors.centerIn: parent
            spacing: 10

            Text {
                objectName: "ringLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: content.model.ringLabel
                color: Theme.textSecondary
                font.family: Theme.roundedFamily
                font.pixelSize: 11
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "countdownText"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: content.model.countdownText
                color: Theme.textPrimary
                font.family: Theme.monoFamily
                font.pixelSize: 38
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "totalText"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: content.model.totalText
                color: Theme.textSecondary
                font.family: Theme.roundedFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // The current item's card with what comes next under it, 24 in from the edges.
    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        spacing: 12

        Rectangle {
            objectName: "currentItemCard"
            Layout.fillWidth: true
            implicitHeight: cardRow.implicitHeight + 40
            radius: 16
            color: Theme.cardBackground
            border.width: 1.5
            border.color: Theme.alpha(Theme.buttonAccent, 0.3)

            // Where the card cuts the title or the room, the whole of both.
            WholeTextTip {
                objectName: "currentWholeText"
                anchors.fill: parent
                text: content.model.hasItemRoom ? content.model.itemTitle + "\n" + content.model.itemRoom
                                                : content.model.itemTitle
                // A hidden text keeps the cut of what it last showed (a
                // break has no room, the lesson before had one): only what
                // is shown counts.
                cut: currentTitle.truncated || (currentRoom.visible && currentRoom.truncated)
            }

            RowLayout {
                id: cardRow
                anchors.fill: parent
                anchors.margins: 20
                spacing: 8

                Icon {
                    objectName: "currentItemIcon"
                    Layout.alignment: Qt.AlignVCenter
                    name: content.model.itemIcon
                    color: Theme.buttonAccent
                    size: Theme.iconPixels(Theme.titleSize)
                }
                Column {
                    Layout.fillWidth: true
                    Layout.leftMargin: 10
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 4

                    WordWrappedText {
                        id: currentTitle
                        objectName: "currentItemTitle"
                        width: parent.width
                        text: content.model.itemTitle
                        maximumLines: 4
                        color: Theme.textPrimary
                        font.family: Theme.roundedFamily
                        font.pixelSize: 26
                        font.weight: Font.Black
                    }
                    WordWrappedText {
                        id: currentRoom
                        objectName: "currentItemRoom"
                        visible: content.model.hasItemRoom
                        width: parent.width
                        text: content.model.itemRoom
                        maximumLines: 2
                        color: Theme.textSecondary
                        font.family: Theme.roundedFamily
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                }
            }
        }

        Text {
            objectName: "lastItemNote"
            Layout.alignment: Qt.AlignHCenter
            visible: !content.model.hasNextItem
            textFormat: Text.PlainText
            text: "Это последнее занятие на сегодня"
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        RowLayout {
            id: nextRow
            objectName: "nextItemRow"
            visible: content.model.hasNextItem
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            spacing: 8

            Icon {
                name: "arrow.right.circle.fill"
                color: Theme.textSecondary
                size: Theme.iconPixels(Theme.bodySize)
            }
            Text {
                textFormat: Text.PlainText
                text: "Далее:"
                color: Theme.textSecondary
                font.family: Theme.roundedFamily
                font.pixelSize: 14
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // The title and the room keep their natural widths (in whole
            // pixels, or a rounded-down width would cut them) while they fit
            // and are elided when they do not, so the row never grows wider
            // than the overlay.
            Text {
                id: nextTitle
                objectName: "nextTitle"
                Layout.preferredWidth: Math.ceil(implicitWidth)
                Layout.minimumWidth: 0
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: content.model.nextTitle
                maximumLineCount: 1

                // Over the whole row: where it cuts the title or the room, the
                // whole of both.
                WholeTextTip {
                    objectName: "nextWholeText"
                    x: -nextTitle.x
                    y: -nextTitle.y
                    width: nextRow.width
                    height: nextRow.height
                    text: nextRoom.text.length > 0 ? nextTitle.text + "\n" + nextRoom.text : nextTitle.text
                    cut: nextTitle.truncated || (nextRoom.visible && nextRoom.truncated)
                }
                color: Theme.textPrimary
                font.family: Theme.roundedFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: nextRoom
                objectName: "nextRoom"
                visible: text.length > 0
                Layout.preferredWidth: Math.ceil(implicitWidth)
                Layout.minimumWidth: 0
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: content.model.nextRoomText
                maximumLineCount: 1
                color: Theme.accentText
                font.family: Theme.roundedFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "nextDuration"
                textFormat: Text.PlainText
                text: content.model.nextDurationText
                color: Theme.textSecondary
                font.family: Theme.roundedFamily
                font.pixelSize: 13
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
