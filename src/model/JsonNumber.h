#pragma once

#include <QByteArray>

#include <optional>

// Numbers in the app's JSON texts.
namespace JsonNumber {

// The shortest JSON number text that reads back as exactly `value`, written as a
// plain decimal from 1e-7 up to 2^53 ("45", "0.25", "-63113904000") and with an
// exponent beyond ("1e+21", "5e-324"). Absent for infinities and NaN, which JSON
// cannot hold.
std::optional<QByteArray> format(double value);

} // namespace JsonNumber
