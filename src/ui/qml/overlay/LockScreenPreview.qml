import QtQuick
import QtQuick.Layouts
import Korvalo

// How the lock-screen widget looks right now, drawn from the same state.
ColumnLayout {
    id: preview
    objectName: "lockScreenPreview"

    readonly property var model: ContentView.overlay

    spacing: 8

    Text {
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        textFormat: Text.PlainText
        text: "ПРЕВЬЮ ВИДЖЕТА НА ЭКРАНЕ БЛОКИРОВКИ"
        color: Theme.textSecondary
        font.family: Theme.standardFamily
        font.pixelSize: 10
        font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The widget's white texts are meant for a dark lock screen: drawn on the
    // overlay's own light background they could not be read, so the card
    // brings a lock-screen-like dark backdrop of its own in either appearance.
    Rectangle {
        objectName: "previewBackdrop"
        Layout.fillWidth: true
        implicitHeight: cardRow.implicitHeight + 28
        radius: 18
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#2E3150" }
            GradientStop { position: 1.0; color: "#1A1B2E" }
        }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Qt.rgba(1, 1, 1, 0.08)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }

        RowLayout {
            id: cardRow
            anchors.fill: parent
            anchors.margins: 14
            spacing: 12

            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.1)

                Icon {
                    objectName: "previewIcon"
                    anchors.centerIn: parent
                    name: preview.model.previewIcon
                    color: "white"
                    size: Theme.iconPixels(Theme.title3Size)
                }
            }

            Column {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "previewLine1"
                    width: parent.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: preview.model.previewLine1
                    maximumLineCount: 1
                    color: "white"
                    font.family: Theme.roundedFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "previewLine2"
                    width: parent.width
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: preview.model.previewLine2
                    maximumLineCount: 1
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.family: preview.model.previewLine2Monospaced ? Theme.monoFamily : Theme.roundedFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Icon {
                Layout.alignment: Qt.AlignVCenter
                name: "hourglass.badge.plus"
                color: "white"
                opacity: 0.6
                size: Theme.iconPixels(Theme.subheadlineSize)
            }
        }
    }
}
