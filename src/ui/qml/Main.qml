import QtQuick
import QtQuick.Window

Window {
    id: window
    width: 390
    height: 844
    visible: true
    title: "Vantik"
    color: "#f2f2f7"
}
