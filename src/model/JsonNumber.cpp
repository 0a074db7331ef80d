#include "model/JsonNumber.h"

#include <charconv>
#include <cmath>

namespace JsonNumber {

std::optional<QByteArray> format(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The shortest digits that round-trip: plain decimals from 1e-7 up to 2^53,
    // where every whole number is exact (so whole seconds read as integers), an
    // exponent beyond, where plain digits would spell out the binary value in
    // full. Only digits, '-', '.', 'e' and '+' appear, all of which JSON accepts
    // as they stand.
    constexpr double exactIntegerLimit = 9007199254740992.0; // 2^53
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-7 && magnitude < exactIntegerLimit);
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value,
                                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    if (result.ec != std::errc())
        return std::nullopt;
    return QByteArray(text, result.ptr - text);
}

} // namespace JsonNumber
