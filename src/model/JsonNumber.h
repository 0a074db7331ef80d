#pragma once

#include <QByteArray>

#include <optional>

// Numbers in the app's JSON texts.
namespace JsonNumber {

// The shortest JSON number text that reads back as exactly `value` (such as
// "45", "0.25" or "-6.3e+10"). Absent for infinities and NaN, which JSON cannot hold.
std::optional<QByteArray> format(double value);

} // namespace JsonNumber
