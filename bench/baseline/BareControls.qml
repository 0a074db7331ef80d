import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 390
    height: 844
    visible: true
    title: "Bare Controls"

    Column {
        anchors.centerIn: parent
        spacing: 16

        Button { text: "Кнопка" }
        Slider { from: 0; to: 100; value: 45 }
        TextField { placeholderText: "Текст" }
    }

    Drawer {
        width: parent.width
        height: parent.height * 0.6
        edge: Qt.BottomEdge
        Label { anchors.centerIn: parent; text: "Drawer" }
    }
}
