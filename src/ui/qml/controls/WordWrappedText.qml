import QtQuick

// Text that breaks only between words and ends in "…" where it stops: after
// maximumLines lines, or at the first line holding a word too wide for it, so
// a word is never split without a hyphen ("Информати|ка") nor drawn past
// the edge.
Text {
    id: label

    property int maximumLines: 3
    // The first line whose word is wider than the text; -1 while none is.
    property int overflowingLine: -1

    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    elide: Text.ElideRight
    maximumLineCount: overflowingLine >= 0 ? Math.min(maximumLines, overflowingLine + 1) : maximumLines
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    // Noted while the lines are laid out and applied only after: changing the
    // line count from inside a layout pass crashes Qt 6.4. The line found is
    // laid out again under the new count, so the answer holds until the text
    // or its width changes.
    readonly property var laidOut: ({ overflowing: -1 })
    function settle() {
        overflowingLine = laidOut.overflowing
    }
    onLineLaidOut: line => {
        if (line.number === 0)
            laidOut.overflowing = -1
        if (laidOut.overflowing < 0 && line.implicitWidth > label.width + 0.5)
            laidOut.overflowing = line.number
        Qt.callLater(label.settle)
    }
}
