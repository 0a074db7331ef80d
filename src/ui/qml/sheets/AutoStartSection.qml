pragma ComponentBehavior: Bound
import QtQuick
import Korvalo

// The automatic start: the switch, the lead time while it is on, a notice with
// "Восстановить" while its login entry is gone, and why the session could not
// carry out the last switch.
SettingsSection {
    // The switch, for the sheet to start each opening at.
    readonly property alias startSwitch: autoStartSwitch

    caption: "АВТОМАТИЧЕСКИЙ ЗАПУСК"

    SwitchRow {
        id: autoStartSwitch
        objectName: "autoStartSwitch"
        width: parent.width
        text: "Запускать трекинг автоматически"
        detail: "В будние дни с уроками трекинг включится сам, даже если окно закрыто"
        checked: AutoStart.enabled
        onToggled: {
            AutoStart.enabled = checked
            // Shows what took effect: on only once the session agreed.
            checked = Qt.binding(() => AutoStart.enabled)
        }
    }

    Column {
        id: leadChoices
        objectName: "leadChoices"
        width: parent.width
        visible: AutoStart.enabled
        bottomPadding: 6
        Accessible.role: Accessible.Grouping
        Accessible.name: leadCaption.text

        Rectangle {
            x: 16
            width: parent.width - 16
            height: 1
            color: Theme.alpha(Theme.textSecondary, 0.2)
        }
        Text {
            id: leadCaption
            width: parent.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 12
            bottomPadding: 2
            textFormat: Text.PlainText
            text: "Когда включать"
            color: Theme.textSecondary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Repeater {
            id: leadRepeater
            model: AutoStart.leadChoices
            ChoiceRow {
                required property int modelData
                required property int index
                objectName: "leadChoice" + modelData
                width: leadChoices.width
                text: "за " + modelData + " минут до первого звонка"
                checked: AutoStart.leadMinutes === modelData
                onToggled: AutoStart.leadMinutes = modelData
                onStepped: delta => {
                    const next = leadRepeater.itemAt(index + delta)
                    if (!next)
                        return
                    // Focus first: the row losing it then leaves the Tab path.
                    next.forceActiveFocus(Qt.TabFocusReason)
                    AutoStart.leadMinutes = next.modelData
                }
            }
        }
    }

    Column {
        id: loginEntryLost
        objectName: "loginEntryLost"
        width: parent.width
        visible: AutoStart.loginEntryNotice.length > 0
        bottomPadding: 12
        spacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: loginEntryNoticeText.text

        Text {
            id: loginEntryNoticeText
            objectName: "loginEntryNoticeText"
            width: parent.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 12
            textFormat: Text.PlainText
            text: AutoStart.loginEntryNotice
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        GlassButton {
            id: restoreLoginEntryButton
            objectName: "restoreLoginEntryButton"
            x: 16
            width: parent.width - 32
            text: "Восстановить"
            tint: Theme.buttonAccent
            onClicked: {
                // The notice goes once the entry is back: the switch keeps the focus.
                autoStartSwitch.forceActiveFocus(Qt.TabFocusReason)
                AutoStart.restoreLoginEntry()
            }
        }
    }

    notes: Rectangle {
        objectName: "loginEntryError"
        width: parent ? parent.width : 0
        height: errorText.height
        visible: AutoStart.loginEntryError.length > 0
        radius: 12
        color: Theme.alpha(Theme.trashRed, 0.12)

        Icon {
            x: 14
            y: 12
            name: "exclamationmark.triangle.fill"
            color: Theme.trashRed
            size: 18
        }
        Text {
            id: errorText
            objectName: "loginEntryErrorText"
            x: 14 + 18 + 10
            width: parent.width - x - 14
            topPadding: 12
            bottomPadding: 12
            textFormat: Text.PlainText
            text: AutoStart.loginEntryError
            color: Theme.textPrimary
            font.family: Theme.roundedFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
