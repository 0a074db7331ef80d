import QtQuick
import QtQuick.Dialogs
import Korvalo

// Where to save the week as a file for a classmate. The focus goes back to the
// button that opened it when it closes.
FileDialog {
    required property Item opener

    objectName: "shareDialog"
    title: "Поделиться неделей"
    fileMode: FileDialog.SaveFile
    defaultSuffix: "korvalo-week.json"
    nameFilters: ["Неделя Korvalo (*.korvalo-week.json)"]
    onAccepted: WeekSharing.shareWeek(selectedFile)
    onVisibleChanged: if (!visible) opener.forceActiveFocus(Qt.TabFocusReason)
}
