import QtQuick
import Korvalo

// Whether the schedule cards show when each item starts and ends, and the
// first bell's row where the day ends. On until the pupil turns it off.
SettingsSection {
    caption: "Карточки"

    SwitchRow {
        objectName: "cardTimesSwitch"
        width: parent.width
        text: "Время на карточках"
        detail: "Начало и конец каждого урока и перемены, конец дня"
        checked: ContentView.showsCardTimes
        onToggled: {
            ContentView.showsCardTimes = checked
            checked = Qt.binding(() => ContentView.showsCardTimes)
        }
    }
}
