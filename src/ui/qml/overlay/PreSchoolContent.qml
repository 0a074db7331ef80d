import QtQuick
import Korvalo

// Before the first item: the waiting ring with the time left, and the first lesson.
Column {
    id: content
    objectName: "preSchoolContent"

    readonly property var model: ContentView.overlay

    spacing: 30

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: waiting.implicitWidth
        height: waiting.implicitHeight

        WaitingRing {
            id: waiting
            anchors.fill: parent
        }
        Column {
            anchors.centerIn: parent
            spacing: 8

            Text {
                objectName: "ringLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: content.model.ringLabel
                color: Theme.textSecondary
                font.family: Theme.roundedFamily
                font.pixelSize: 12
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
                font.pixelSize: 34
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: "Первый урок:"
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        WordWrappedText {
            id: firstTitle
            objectName: "firstItemTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(Math.ceil(implicitWidth), content.width - 48)
            horizontalAlignment: Text.AlignHCenter
            maximumLines: 4
            text: content.model.itemTitle
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 24
            font.weight: Font.Bold

            // Where the title or the room is cut, the whole of both.
            WholeTextTip {
                objectName: "firstWholeText"
                anchors.fill: parent
                text: content.model.hasItemRoom ? content.model.itemTitle + "\n" + content.model.itemRoom
                                                : content.model.itemTitle
                // A hidden room keeps the cut of what it last showed.
                cut: firstTitle.truncated || (roomText.visible && roomText.truncated)
            }
        }
        Rectangle {
            objectName: "firstItemRoom"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: content.model.hasItemRoom
            width: roomText.width + 24
            height: roomText.implicitHeight + 8
            radius: 8
            color: Theme.cardBackground

            Text {
                id: roomText
                anchors.centerIn: parent
                width: Math.min(Math.ceil(implicitWidth), content.width - 48 - 24)
                maximumLineCount: 1
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: content.model.itemRoom
                color: Theme.accentText
                font.family: Theme.roundedFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
