import QtQuick
import QtQuick.Dialogs
import Korvalo

// Which classmate's week file to open. The focus goes back to the button that
// opened it when it closes, unless the question whether to replace the week
// has taken it.
FileDialog {
    required property Item opener

    objectName: "openDialog"
    title: "Открыть неделю"
    fileMode: FileDialog.OpenFile
    nameFilters: ["Неделя Korvalo (*.korvalo-week.json)", "Все файлы (*)"]
    onAccepted: WeekSharing.openWeek(selectedFile)
    onVisibleChanged: if (!visible && !WeekSharing.askingToReplace) opener.forceActiveFocus(Qt.TabFocusReason)
}
