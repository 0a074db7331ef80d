import QtQuick
import QtQuick.Dialogs
import Korvalo

// Where to save the week for a calendar app, written for the dates and with or
// without the breaks as the sharing section holds them. The focus goes back to
// the button that opened it when it closes.
FileDialog {
    required property Item opener
    required property string exportFrom
    required property string exportUntil
    required property bool exportBreaks

    objectName: "calendarDialog"
    title: "Экспорт в календарь"
    fileMode: FileDialog.SaveFile
    defaultSuffix: "ics"
    nameFilters: ["Календарь (*.ics)"]
    onAccepted: WeekSharing.exportCalendar(selectedFile, exportFrom, exportUntil, exportBreaks)
    onVisibleChanged: if (!visible) opener.forceActiveFocus(Qt.TabFocusReason)
}
