#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A JSON value read exactly as written. Numbers keep their text, so a reader can
// tell 45 from 45.0, keep integers beyond 2^53 exact and keep the sign of -0.0,
// all of which QJsonDocument loses.
struct JsonValue
{
    enum class Kind { Null, Bool, Number, String, Array, Object };
    struct Member;

    Kind kind = Kind::Null;
    bool boolean = false;
    QByteArray numberText;        // the number as written, already checked against the JSON grammar
    QString string;
    std::vector<JsonValue> array;
    std::vector<Member> object;   // in written order, duplicates kept

    // The value of the last member named `key` (later duplicates win, as in most
    // JSON readers); null when this is not an object or has no such member.
    const JsonValue *member(QLatin1String key) const;

    // How the value is described in error messages: "the string \"x\"",
    // "the number 1.5", "an object", ...
    QString describe() const;
};

struct JsonValue::Member
{
    QString key;
    JsonValue value;
};

namespace StrictJsonReader {

struct Result
{
    std::optional<JsonValue> value; // present on success
    QString error;                  // the first problem, with its byte offset
};

// Reads one JSON text (RFC 8259): UTF-8 only, nothing but white space after the
// value, a leading UTF-8 byte order mark ignored. Nesting deeper than 256 levels
// is refused rather than risking the stack on hostile input.
Result read(const QByteArray &text);

// The exact value of a number text when it is a whole number that fits in a
// signed 64-bit integer, whatever its form (45, 45.0, 4.5e1, -0).
std::optional<qint64> integerValue(const QByteArray &numberText);

// The double nearest to a number text; absent when its magnitude lies beyond what
// a double can hold (overflow, or underflow below the smallest subnormal).
std::optional<double> doubleValue(const QByteArray &numberText);

} // namespace StrictJsonReader
