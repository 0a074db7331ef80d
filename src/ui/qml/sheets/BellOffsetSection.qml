import QtQuick
import Korvalo

// How far the school's bells run from the week's times.
SettingsSection {
    caption: "Сдвиг звонков"

    BellOffsetRow {
        id: bellOffset
        width: parent.width
    }
}
