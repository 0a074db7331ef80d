import QtQuick
import QtQuick.Window

// A system icon by name, tinted with one colour, `size` pixels square. An empty
// or unknown name draws nothing.
Image {
    id: icon

    property string name
    property color color: "black"
    property real size: 24

    // The provider wants an opaque "#rrggbb"; any opacity goes on the item.
    readonly property string colorText: Qt.rgba(color.r, color.g, color.b, 1).toString()

    width: size
    height: size
    // Drawn at the screen's pixel density so it stays sharp on dense screens.
    sourceSize.width: Math.ceil(size * Screen.devicePixelRatio)
    sourceSize.height: Math.ceil(size * Screen.devicePixelRatio)
    fillMode: Image.PreserveAspectFit
    smooth: true
    asynchronous: false
    cache: true
    opacity: color.a
    source: name.length > 0 ? "image://icon/" + name + "?color=" + encodeURIComponent(colorText) : ""
}
