import QtQuick
import Korvalo

// The week given to or taken from a classmate as a file, with the question
// before a week taken replaces this one, and the week for a calendar app. The
// sheet opens the file dialogs this section asks for and gives the focus back
// to the button that asked.
SettingsSection {
    id: sharing
    objectName: "sharingSection"

    readonly property alias shareButton: shareButton
    readonly property alias openButton: openButton
    readonly property alias exportButton: exportButton
    // The dates and the breaks switch the calendar file is written with.
    readonly property alias exportFrom: exportFrom.text
    readonly property alias exportUntil: exportUntil.text
    readonly property alias exportBreaks: exportBreaksSwitch.checked

    signal shareRequested()
    signal openRequested()
    signal exportRequested()

    caption: "ОБМЕН И КАЛЕНДАРЬ"

    // Why the export dates as typed cannot be exported, and the field it is in.
    readonly property string exportProblem: WeekSharing.exportRangeProblem(exportFrom.text, exportUntil.text)
    readonly property string exportProblemField: WeekSharing.exportRangeProblemField(exportFrom.text, exportUntil.text)

    ActionRow {
        id: shareButton
        objectName: "shareWeekButton"
        width: parent.width
        text: "Поделиться неделей"
        detail: "Файл с расписанием для одноклассника"
        onClicked: sharing.shareRequested()
    }
    ActionRow {
        id: openButton
        objectName: "openWeekButton"
        width: parent.width
        text: "Открыть неделю…"
        detail: "Расписание из файла одноклассника"
        onClicked: sharing.openRequested()
    }

    Column {
        id: replaceQuestion
        objectName: "replaceQuestion"
        width: parent.width
        visible: WeekSharing.askingToReplace
        // However the week came (this sheet's dialog, `korvalo
        // FILE`), the question takes the focus, so it scrolls
        // into view and a screen reader reads it; it lands on
        // the answer that changes nothing.
        onVisibleChanged: if (visible) keepButton.forceActiveFocus(Qt.TabFocusReason)
        padding: 16
        spacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: questionText.text

        Text {
            id: questionText
            width: parent.width - 32
            textFormat: Text.PlainText
            text: "Заменить текущее расписание?"
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 15
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        Text {
            objectName: "pendingSummary"
            width: parent.width - 32
            textFormat: Text.PlainText
            text: WeekSharing.pendingSummary
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            spacing: 10
            GlassButton {
                id: replaceButton
                objectName: "replaceWeekButton"
                width: (replaceQuestion.width - 42) / 2
                text: "Заменить"
                tint: Theme.buttonAccent
                onClicked: {
                    openButton.forceActiveFocus(Qt.TabFocusReason)
                    WeekSharing.confirmReplace()
                }
            }
            GlassButton {
                id: keepButton
                objectName: "keepWeekButton"
                width: (replaceQuestion.width - 42) / 2
                text: "Оставить текущее"
                onClicked: {
                    openButton.forceActiveFocus(Qt.TabFocusReason)
                    WeekSharing.cancelReplace()
                }
            }
        }
    }

    Row {
        id: exportDates
        width: parent.width
        padding: 16
        spacing: 10
        Column {
            width: (exportDates.width - 42) / 2
            spacing: 4
            Text {
                textFormat: Text.PlainText
                text: "С даты"
                color: Theme.textSecondary
                font.family: Theme.roundedFamily
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            FormTextField {
                id: exportFrom
                objectName: "exportFromField"
                width: parent.width
                label: "Экспорт с даты"
                placeholderText: "дд.мм.гггг"
                text: WeekSharing.exportFrom
                inputMethodHints: Qt.ImhDate
                error: sharing.exportProblemField === "from" ? sharing.exportProblem : ""
            }
            FieldError {
                objectName: "exportFromNote"
                width: parent.width
                text: exportFrom.error
            }
        }
        Column {
            width: (exportDates.width - 42) / 2
            spacing: 4
            Text {
                textFormat: Text.PlainText
                text: "По дату"
                color: Theme.textSecondary
                font.family: Theme.roundedFamily
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            FormTextField {
                id: exportUntil
                objectName: "exportUntilField"
                width: parent.width
                label: "Экспорт по дату"
                placeholderText: "дд.мм.гггг"
                text: WeekSharing.exportUntil
                inputMethodHints: Qt.ImhDate
                error: sharing.exportProblemField === "until" ? sharing.exportProblem : ""
            }
            FieldError {
                objectName: "exportUntilNote"
                width: parent.width
                text: exportUntil.error
            }
        }
    }
    SwitchRow {
        id: exportBreaksSwitch
        objectName: "exportBreaksSwitch"
        width: parent.width
        text: "С переменами"
        detail: "Перемены тоже станут событиями календаря"
    }
    ActionRow {
        id: exportButton
        objectName: "exportCalendarButton"
        width: parent.width
        text: "Экспорт в календарь"
        detail: "Уроки как повторяющиеся события (.ics)"
        // Dates calendars would not read are fixed first, in their field.
        onClicked: {
            if (sharing.exportProblemField === "from")
                exportFrom.forceActiveFocus(Qt.TabFocusReason)
            else if (sharing.exportProblemField === "until")
                exportUntil.forceActiveFocus(Qt.TabFocusReason)
            else
                sharing.exportRequested()
        }
    }

    notes: Text {
        objectName: "sharingMessage"
        width: parent ? parent.width : 0
        visible: WeekSharing.message.length > 0
        leftPadding: 16
        rightPadding: 16
        textFormat: Text.PlainText
        text: WeekSharing.message
        // A refused file or a failed save is said aloud, as
        // the sheet's other warnings are.
        color: WeekSharing.messageIsProblem ? Theme.dangerText : Theme.textSecondary
        font.family: Theme.roundedFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
        Accessible.role: WeekSharing.messageIsProblem ? Accessible.AlertMessage : Accessible.StaticText
        Accessible.name: text
    }
}
