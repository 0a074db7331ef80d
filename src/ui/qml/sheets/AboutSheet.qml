pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Korvalo

// What the app does, in three guide rows, and the theme picker. "Понятно"
// closes it through the screen state (with its haptic); a swipe only clears
// the flag.
BottomSheet {
    id: sheet
    objectName: "aboutSheet"

    // A theme choice rebuilds the swatches; the one chosen from the keyboard
    // takes the focus back.
    property int refocusSwatch: -1

    title: "О приложении"
    shown: SheetFlags.showingInfoSheet
    firstFocus: swatches.count > 0 ? swatches.itemAt(0) : null
    onDismissed: SheetFlags.showingInfoSheet = false

    ColumnLayout {
        anchors.fill: parent
        spacing: 20

        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 25
            textFormat: Text.PlainText
            text: "О приложении"
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 22
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Flickable {
            id: guide
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: rows.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            ColumnLayout {
                id: rows
                x: 24
                width: guide.width - 48
                spacing: 16

                GuideRow {
                    Layout.fillWidth: true
                    iconName: "bolt.fill"
                    title: "Динамический таймер"
                    description: "Приложение автоматически вычисляет точное время начала и окончания каждого урока и перемены на основе времени «Первого звонка»."
                }
                GuideRow {
                    Layout.fillWidth: true
                    iconName: "bell.badge.fill"
                    title: "Уведомления в фоне"
                    description: "При запуске трекинга приложение запланирует системные оповещения, которые прозвучат ровно в моменты начала и конца уроков."
                }
                GuideRow {
                    Layout.fillWidth: true
                    iconName: "arrow.up.arrow.down.square.fill"
                    title: "Редактирование"
                    description: "Вы можете переставлять уроки местами с помощью стрелок, удалять их или менять время первого звонка для каждого дня недели отдельно."
                }

                // The window's keyboard shortcuts, as Main.qml binds them.
                Column {
                    objectName: "shortcutList"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    spacing: 6

                    Text {
                        textFormat: Text.PlainText
                        text: "Клавиши"
                        color: Theme.textPrimary
                        font.family: Theme.roundedFamily
                        font.pixelSize: 16
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Repeater {
                        model: [
                            { keys: "Ctrl+N", action: "добавить урок" },
                            { keys: "Ctrl+B", action: "добавить перемену" },
                            { keys: "Ctrl+Enter", action: "запустить или выключить трекинг" },
                            { keys: "Ctrl+1…5", action: "выбрать день недели" },
                            { keys: "Ctrl+Z", action: "отменить последнее изменение" },
                            { keys: "Ctrl+Shift+Z", action: "повторить отменённое" }
                        ]
                        Text {
                            required property var modelData
                            width: parent.width
                            textFormat: Text.PlainText
                            text: modelData.keys + " — " + modelData.action
                            color: Theme.textSecondary
                            font.family: Theme.roundedFamily
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10

            SectionCaption {
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                text: "ЦВЕТ ИНТЕРФЕЙСА"
                font.pixelSize: 11
            }
            Row {
                id: swatchRow
                objectName: "swatches"
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 15
                // 14 apart; closer on a window too narrow for that, so the six stay in one row.
                spacing: Math.max(4, Math.min(14, (width - 6 * 44) / 5))

                Repeater {
                    id: swatches
                    model: AppPalette.themeSwatches
                    ThemeSwatch {
                        required property var modelData
                        required property int index
                        objectName: "swatch_" + modelData.rawValue
                        theme: modelData
                        onClicked: {
                            sheet.refocusSwatch = visualFocus ? index : -1
                            AppPalette.chooseTheme(modelData.rawValue)
                        }
                        Component.onCompleted: {
                            if (index === sheet.refocusSwatch) {
                                sheet.refocusSwatch = -1
                                forceActiveFocus(Qt.TabFocusReason)
                            }
                        }
                    }
                }
            }
        }

        ProminentGlassButton {
            objectName: "closeAboutButton"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 25
            text: "Понятно"
            tint: Theme.buttonAccent
            onClicked: ContentView.closeInfoSheet()
        }
    }
}
