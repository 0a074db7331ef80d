#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Dates as the screens write and read them: one way everywhere, дд.мм.гггг.
namespace DateText {

// "14.12.2026".
QString shown(QDate date);

// A date typed into a field: "14.12.2026", with a one-digit day or month
// ("4.1.2027"), or "2026-12-14" as the export fields took before; white space
// around it is ignored. Nothing for anything else or a day that does not exist
// ("31.02.2027").
std::optional<QDate> parse(const QString &text);

} // namespace DateText
