pragma ComponentBehavior: Bound
import QtQuick
import Korvalo

// The reminder before each lesson: one choice of how long before, or none.
SettingsSection {
    caption: "Напоминать перед уроком"

    Column {
        id: reminderChoices
        objectName: "reminderChoices"
        width: parent.width
        Accessible.role: Accessible.Grouping
        Accessible.name: "Напоминать перед уроком"

        Repeater {
            id: reminderRepeater
            model: SchoolLife.reminderChoices
            ChoiceRow {
                required property int modelData
                required property int index
                objectName: "reminderChoice" + modelData
                width: reminderChoices.width
                text: SchoolLife.reminderChoiceText(modelData)
                checked: SchoolLife.lessonReminderMinutes === modelData
                onToggled: SchoolLife.lessonReminderMinutes = modelData
                onStepped: delta => {
                    const next = reminderRepeater.itemAt(index + delta)
                    if (!next)
                        return
                    next.forceActiveFocus(Qt.TabFocusReason)
                    SchoolLife.lessonReminderMinutes = next.modelData
                }
            }
        }
    }
}
