pragma ComponentBehavior: Bound
import QtQuick
import Korvalo

// "Каникулы и выходные": what of the stored list could not be read, the
// ranges, each with a remove button named after it, in a list that makes only
// the rows it shows (Tab, Shift+Tab and the arrows walk it), and a form adding
// one. Dates are typed as "дд.мм.гггг"; the end may be left empty for a single
// day. Why a date was refused shows under its field, which takes the focus;
// a list that could not be saved is said under the form.
SettingsSection {
    id: section

    caption: "Каникулы и выходные"

    readonly property alias startField: startField
    property string error
    // The field the error is about: "start", "end", or "" for the form.
    property string errorField

    // What of the stored list could not be read, named plainly above it.
    Text {
        objectName: "daysOffSkipped"
        width: section.width
        visible: text.length > 0
        topPadding: 12
        leftPadding: 16
        rightPadding: 16
        textFormat: Text.PlainText
        text: SchoolLife.daysOffSkippedText
        color: Theme.textSecondary
        font.family: Theme.roundedFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Rows are made only for what shows: a list of any length opens at once.
    // Beyond a few rows it scrolls inside itself.
    ListView {
        id: ranges
        objectName: "daysOffList"
        width: section.width
        height: Math.min(contentHeight, 320)
        visible: count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false // the rows' buttons take the keys (below)
        model: SchoolLife.daysOffList
        Accessible.role: Accessible.List
        Accessible.name: section.caption

        delegate: Item {
            id: rangeRow
            required property string text
            required property int index
            readonly property alias removeButton: removeButton
            objectName: "daysOffRow" + index
            width: ListView.view.width
            implicitHeight: Math.max(rangeText.implicitHeight, removeButton.implicitHeight) + 16
            height: implicitHeight

            Text {
                id: rangeText
                x: 16
                width: removeButton.x - x - 12
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: rangeRow.text
                color: Theme.textPrimary
                font.family: Theme.roundedFamily
                font.pixelSize: 15
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            GlassButton {
                id: removeButton
                objectName: "removeDaysOffButton" + rangeRow.index
                x: parent.width - width - 16
                anchors.verticalCenter: parent.verticalCenter
                width: fullLabelWidth
                text: "Удалить"
                tint: Theme.trashRed
                labelSize: 13
                verticalInset: 6
                leftPadding: 12
                rightPadding: 12
                Accessible.name: "Удалить: " + rangeRow.text
                onClicked: section.remove(rangeRow.index)
                // Rows out of view do not exist: the keys walk the list by
                // index, bringing each row into view as it is reached.
                onActiveFocusChanged: if (activeFocus) ranges.positionViewAtIndex(rangeRow.index, ListView.Contain)
                Keys.onTabPressed: {
                    if (!section.focusRow(rangeRow.index + 1))
                        startField.forceActiveFocus(Qt.TabFocusReason)
                }
                Keys.onBacktabPressed: {
                    const before = section.focusRow(rangeRow.index - 1) ? null : ranges.nextItemInFocusChain(false)
                    if (before)
                        before.forceActiveFocus(Qt.BacktabFocusReason)
                }
                // The arrows stay in the list: at either end they do nothing.
                Keys.onDownPressed: section.focusRow(rangeRow.index + 1)
                Keys.onUpPressed: section.focusRow(rangeRow.index - 1)
            }
        }
    }

    Column {
        width: section.width
        padding: 16
        spacing: 10

        FieldCaption { text: "Начало" }
        FormTextField {
            id: startField
            objectName: "daysOffStartField"
            width: parent.width - 32
            label: "Начало"
            placeholderText: "дд.мм.гггг"
            inputMethodHints: Qt.ImhDate
            error: section.errorField === "start" ? section.error : ""
            // Back into the list at its last row, wherever the list stands.
            Keys.onBacktabPressed: event => event.accepted = section.focusRow(ranges.count - 1)
        }
        FieldError {
            objectName: "daysOffStartError"
            width: parent.width - 32
            text: startField.error
        }
        FieldCaption { text: "Конец" }
        FormTextField {
            id: endField
            objectName: "daysOffEndField"
            width: parent.width - 32
            label: "Конец"
            placeholderText: "дд.мм.гггг"
            inputMethodHints: Qt.ImhDate
            error: section.errorField === "end" ? section.error : ""
        }
        FieldError {
            objectName: "daysOffEndError"
            width: parent.width - 32
            text: endField.error
        }
        FieldCaption { text: "Название" }
        FormTextField {
            id: nameField
            objectName: "daysOffNameField"
            width: parent.width - 32
            label: "Название"
            placeholderText: "необязательно"
        }
        GlassButton {
            id: addButton
            objectName: "addDaysOffButton"
            width: parent.width - 32
            text: "Добавить"
            iconName: "plus"
            tint: Theme.buttonAccent
            onClicked: section.add()
        }
    }

    notes: Text {
        objectName: "daysOffError"
        width: parent ? parent.width : 0
        visible: text.length > 0
        leftPadding: 16
        rightPadding: 16
        textFormat: Text.PlainText
        text: section.errorField.length > 0 ? "" : section.error
        color: Theme.dangerText
        font.family: Theme.roundedFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    // The dates go as typed: the school life reads them and says which
    // field is wrong; that field takes the focus.
    function add() {
        errorField = SchoolLife.daysOffProblemField(startField.text, endField.text)
        error = SchoolLife.addDaysOff(startField.text, endField.text, nameField.text.trim())
        if (errorField === "start")
            startField.forceActiveFocus(Qt.TabFocusReason)
        else if (errorField === "end")
            endField.forceActiveFocus(Qt.TabFocusReason)
        if (error.length > 0)
            return
        startField.clear()
        endField.clear()
        nameField.clear()
    }

    // Moves the focus to the remove button of the row at `index`, scrolled
    // into view; false (nothing moves) when there is no such row.
    function focusRow(index) {
        if (index < 0 || index >= ranges.count)
            return false
        ranges.positionViewAtIndex(index, ListView.Contain)
        ranges.forceLayout()
        const row = ranges.itemAtIndex(index)
        if (!row)
            return false
        row.removeButton.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    // The button pressed goes with its row: the focus moves to the row now in
    // its place, else the one before, else the form.
    function remove(index) {
        SchoolLife.removeDaysOff(index)
        if (!focusRow(Math.min(index, ranges.count - 1)))
            startField.forceActiveFocus(Qt.TabFocusReason)
    }

    // A field's caption; the field carries the same name for a screen reader.
    component FieldCaption: Text {
        leftPadding: 4
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.roundedFamily
        font.pixelSize: 12
        font.weight: Font.Bold
    }
}
