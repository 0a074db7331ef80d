import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalo

// The app's settings, a scrolling column of sections: the automatic start, the
// school life (the bell offset, the reminder before each lesson, the days off)
// and the week shared as a file or for a calendar app, whose file dialogs the
// sheet opens. "Готово" closes it through the screen state (with its haptic); a
// swipe, a tap outside or Escape only clears the flag.
BottomSheet {
    id: sheet
    objectName: "settingsSheet"

    title: "Настройки"
    shown: SheetFlags.showingSettingsSheet
    onDismissed: SheetFlags.showingSettingsSheet = false
    // Every opening starts at the first setting, for the keyboard and for
    // screen readers alike (not wherever the focus was when it last closed).
    firstFocus: autoStart.startSwitch
    // ...and at the top of the sheet, not where the last opening scrolled to.
    // The login entry may have been removed while the app ran: look again.
    onAboutToShow: {
        scroller.contentY = 0
        AutoStart.checkLoginEntry()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 20

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 25
            textFormat: Text.PlainText
            text: "Настройки"
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 22
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Flickable {
            id: scroller
            objectName: "settingsScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: sections.height
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            // Scrolls just far enough to show the whole of a control inside.
            function reveal(item) {
                let inside = false
                for (let a = item; a; a = a.parent)
                    inside = inside || a === sections
                if (!inside)
                    return
                const top = item.mapToItem(sections, 0, 0).y
                const bottom = top + item.height
                if (top < contentY)
                    contentY = top
                else if (bottom > contentY + height)
                    contentY = Math.min(bottom - height, Math.max(0, contentHeight - height))
            }

            Column {
                id: sections
                x: 24
                width: scroller.width - 48
                spacing: 25
                bottomPadding: 10

                AutoStartSection {
                    id: autoStart
                    width: parent.width
                }

                CardTimesSection {
                    width: parent.width
                }

                BellOffsetSection {
                    width: parent.width
                }

                ReminderSection {
                    width: parent.width
                }

                DaysOffSection {
                    width: parent.width
                }

                SharingSection {
                    id: sharing
                    width: parent.width
                    onShareRequested: shareDialog.open()
                    onOpenRequested: openDialog.open()
                    onExportRequested: calendarDialog.open()
                }
            }

            Connections {
                target: sheet.contentItem.Window.window
                enabled: sheet.visible
                function onActiveFocusItemChanged() {
                    scroller.reveal(sheet.contentItem.Window.activeFocusItem)
                }
            }
        }

        ProminentGlassButton {
            objectName: "closeSettingsButton"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 25
            text: "Готово"
            tint: Theme.buttonAccent
            onClicked: ContentView.closeSettingsSheet()
        }
    }

    ShareWeekDialog {
        id: shareDialog
        parentWindow: sheet.contentItem.Window.window
        opener: sharing.shareButton
    }
    OpenWeekDialog {
        id: openDialog
        parentWindow: sheet.contentItem.Window.window
        opener: sharing.openButton
    }
    CalendarExportDialog {
        id: calendarDialog
        parentWindow: sheet.contentItem.Window.window
        opener: sharing.exportButton
        exportFrom: sharing.exportFrom
        exportUntil: sharing.exportUntil
        exportBreaks: sharing.exportBreaks
    }
}
