#pragma once

class QQmlEngine;

// Makes what Qt Quick 6.4 tells assistive technology (AT-SPI on Linux) match
// what the pupil can do:
// - an item that is not enabled (itself or through a parent) is reported as
//   disabled, not focusable, and its actions (press, toggle, increase, …) do
//   nothing, whatever the QML behind them would do;
// - a popup that is modal is reported as a modal dialog;
// - a progress bar reports its value (the item's value, minimumValue and
//   maximumValue properties).
// Qt 6.4 reports every item as enabled and runs its press action regardless.
//
// Call once the engine has imported QtQuick and before any window is shown:
// interfaces already handed out keep Qt's own behaviour.
namespace AccessibleStates {
void install(QQmlEngine &engine);
}
