pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Korvalo

// A form field that offers what the week already holds while the pupil
// types: a list below it (the screen state's SuggestionList), walked with
// Down and Up. Enter on a highlighted text takes it and goes no further;
// otherwise Enter is the field's own (`accepted`). Escape closes the list
// first, and only a second Escape reaches the sheet. A click takes a text too.
// The field hands each taken text out through `taken`, for its owner to store.
FormTextField {
    id: field

    required property SuggestionList suggestions
    signal taken(string text)

    // The highlighted row; -1 while the typing point is in the field.
    property int highlighted: -1
    // Escape closed the list; typing opens it again.
    property bool listClosed: false
    readonly property bool listShown: activeFocus && !listClosed && suggestions.count > 0

    // Only the pupil's own typing asks for texts: a text put in by the sheet
    // (a new lesson, a lesson to edit) offers nothing.
    onTextEdited: {
        suggestions.query = text
        highlighted = -1
        listClosed = false
    }
    onActiveFocusChanged: {
        suggestions.query = ""
        highlighted = -1
        listClosed = false
    }
    onListShownChanged: if (!listShown) highlighted = -1

    function take(row) {
        const chosen = suggestions.textAt(row)
        suggestions.query = ""
        highlighted = -1
        taken(chosen)
        cursorPosition = length
    }

    Keys.onDownPressed: event => {
        if (suggestions.count === 0) {
            event.accepted = false
            return
        }
        if (listClosed) {
            listClosed = false
            highlighted = 0
        } else {
            highlighted = Math.min(highlighted + 1, suggestions.count - 1)
        }
    }
    Keys.onUpPressed: event => {
        if (!listShown || highlighted < 0) {
            event.accepted = false
            return
        }
        highlighted = highlighted - 1
    }
    Keys.onReturnPressed: event => field.enterPressed(event)
    Keys.onEnterPressed: event => field.enterPressed(event)
    Keys.onEscapePressed: event => {
        if (!listShown) {
            event.accepted = false
            return
        }
        listClosed = true
    }
    function enterPressed(event) {
        if (listShown && highlighted >= 0)
            take(highlighted)
        else
            event.accepted = false
    }

    Popup {
        objectName: "suggestionPopup"
        y: field.height + 4
        width: field.width
        padding: 4
        margins: 8
        visible: field.listShown
        closePolicy: Popup.NoAutoClose

        background: Rectangle {
            radius: 10
            color: Theme.cardBackground
            border.width: 1
            border.color: Theme.alpha(Theme.textSecondary, 0.3)
        }

        contentItem: Column { // qmllint disable deferred-property-id
            // How many texts are offered, read out as the list appears.
            Text {
                objectName: "suggestionCount"
                width: parent.width
                leftPadding: 12
                topPadding: 4
                bottomPadding: 2
                textFormat: Text.PlainText
                text: field.suggestions.countText
                color: Theme.textSecondary
                font.family: Theme.roundedFamily
                font.pixelSize: 12
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            ListView {
                objectName: "suggestionList"
                width: parent.width
                height: contentHeight
                interactive: false
                model: field.suggestions
                Accessible.role: Accessible.List
                Accessible.name: "Подсказки"

                delegate: ItemDelegate {
                    id: row
                    required property int index
                    required property string suggestion
                    objectName: "suggestion" + index
                    text: suggestion
                    width: ListView.view.width
                    // The typing point stays in the field.
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    readonly property bool current: index === field.highlighted
                    Accessible.role: Accessible.ListItem
                    Accessible.name: text
                    Accessible.selected: current
                    Accessible.onPressAction: field.take(index)
                    onClicked: field.take(index)

                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: row.text
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font.family: Theme.roundedFamily
                        font.pixelSize: Theme.bodySize
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: 8
                        color: row.current ? Theme.alpha(Theme.buttonAccent, 0.22)
                             : row.hovered ? Theme.alpha(Theme.textSecondary, 0.08) : "transparent"
                        border.width: row.current ? 2 : 0
                        border.color: Theme.focusRing
                    }
                }
            }
        }
    }
}
