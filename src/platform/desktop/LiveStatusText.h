#pragma once

#include "VantikWidget/VantikAttributes.h"

#include <QString>

// What the resident desktop notification says about the live status.
namespace LiveStatusText {

// A countdown as the tracking view writes it: whole seconds truncated,
// "MM:SS" under an hour and "HH:MM:SS" from an hour on; nothing below zero.
QString countdown(double seconds);

// The summary: the title on its own (NotificationText::alone).
QString summary(const VantikAttributes::ContentState &content);

// The body line: the type label, the room when there is one, and the time left
// until the end of the shown range, e.g. "УРОК · Кабинет ⁨204⁩ · Осталось 12:34"
// (the room set apart by NotificationText::isolated).
QString body(const VantikAttributes::ContentState &content, Instant now);

// The progress as the "value" hint wants it: a whole percentage 0..100.
int percent(double progress);

} // namespace LiveStatusText
