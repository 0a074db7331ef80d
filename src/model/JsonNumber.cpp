#include "model/JsonNumber.h"

#include <charconv>
#include <cmath>

namespace JsonNumber {

std::optional<QByteArray> format(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The shortest round-trip form of std::to_chars only ever uses digits, '-',
    // '.', 'e' and '+', all of which JSON accepts as they stand.
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    if (result.ec != std::errc())
        return std::nullopt;
    return QByteArray(text, result.ptr - text);
}

} // namespace JsonNumber
