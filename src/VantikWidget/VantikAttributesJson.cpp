/*
 * Turns the live status's payload into compact JSON bytes and back. Encoding goes through
 * ObjectWriter, which builds the text by hand, member by member, so the key order and the spelling
 * of numbers are fixed; it fails only when a number has no JSON spelling. Decoding goes through
 * ObjectReader, which parses with QJsonDocument and keeps only the first error. Each read after a
 * failure returns an empty value, so the decode functions read every field without checking and
 * test ok() once at the end.
 */
#include "VantikWidget/VantikAttributesJson.h"

#include "model/JsonNumber.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

namespace {

// A compact JSON object written member by member, in the order given.
class ObjectWriter
{
public:
    // The opening brace is written first, so a size of exactly 1 later means no member has been
    // added yet.
    ObjectWriter() { m_bytes.append('{'); }

    void addString(QLatin1StringView key, const QString &value)
    {
        beginMember(key);
        // The value is handed over as UTF-8 bytes, so appendString works byte by byte and copies
        // multibyte characters untouched.
        appendString(value.toUtf8());
    }

    // False when the number cannot be written (JSON has no infinities or NaN).
    bool addNumber(QLatin1StringView key, double value)
    {
        // Nothing is written when JsonNumber::format gives no text, so a refused number leaves no
        // dangling key or comma behind.
        const std::optional<QByteArray> text = JsonNumber::format(value);
        if (!text)
            return false;
        beginMember(key);
        m_bytes.append(*text);
        return true;
    }

    QByteArray finish()
    {
        m_bytes.append('}');
        return m_bytes;
    }

private:
    void beginMember(QLatin1StringView key)
    {
        // A size above 1 means something already follows the opening brace, so a comma separates
        // this member from the one before; after {"title":"A" the next key starts with a comma.
        if (m_bytes.size() > 1)
            m_bytes.append(',');
        // Keys go through the same escaping as values.
        appendString(QByteArray(key.data(), key.size()));
        m_bytes.append(':');
    }

    // UTF-8 passes through as it is; only what JSON forbids inside a string is
    // escaped, and U+FEFF: QJsonDocument drops it, unescaped, from the start of
    // a string, so a text beginning with it would read back without it.
    void appendString(const QByteArray &utf8)
    {
        static constexpr char hexDigits[] = "0123456789abcdef";
        static constexpr QByteArrayView zeroWidthNoBreakSpace("\xEF\xBB\xBF");
        m_bytes.append('"');
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const char c = utf8.at(i);
            const auto byte = static_cast<unsigned char>(c);
            if (byte == 0xEF && QByteArrayView(utf8).sliced(i).startsWith(zeroWidthNoBreakSpace)) {
                m_bytes.append("\\ufeff");
                i += zeroWidthNoBreakSpace.size() - 1;
                continue;
            }
            // A quote or a backslash would end or break the string, and the five control
            // characters with short escapes take those forms.
            switch (c) {
            case '"': m_bytes.append("\\\""); break;
            case '\\': m_bytes.append("\\\\"); break;
            case '\b': m_bytes.append("\\b"); break;
            case '\f': m_bytes.append("\\f"); break;
            case '\n': m_bytes.append("\\n"); break;
            case '\r': m_bytes.append("\\r"); break;
            case '\t': m_bytes.append("\\t"); break;
            default:
                if (byte < 0x20) {
                    m_bytes.append("\\u00");
                    m_bytes.append(hexDigits[byte >> 4]);
                    m_bytes.append(hexDigits[byte & 0xf]);
                } else {
                    m_bytes.append(c);
                }
            }
        }
        m_bytes.append('"');
    }

    QByteArray m_bytes;
};

// Wraps a key in double quotes for the error messages: dayName gives "dayName".
QString quoted(QLatin1StringView key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

// Reads one object's members, remembering the first problem found.
class ObjectReader
{
public:
    // Parses `bytes` as one JSON object.
    explicit ObjectReader(const QByteArray &bytes)
    {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        // A parse failure and a top level that is not an object both set m_error and leave
        // m_object empty, so every later read returns its empty value.
        if (parseError.error != QJsonParseError::NoError) {
            m_error = QStringLiteral("Not valid JSON at offset %1: %2")
                          .arg(parseError.offset)
                          .arg(parseError.errorString());
        } else if (!document.isObject()) {
            m_error = QStringLiteral("Expected a JSON object at the top level");
        } else {
            m_object = document.object();
        }
    }

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    QString string(QLatin1StringView key)
    {
        // required() records a missing key, so this ok() covers both an earlier failure and this
        // key's absence.
        const QJsonValue value = required(key);
        if (!ok())
            return {};
        if (!value.isString()) {
            fail(QStringLiteral("Key %1 must be a string").arg(quoted(key)));
            return {};
        }
        return text(key, value);
    }

    std::optional<QString> optionalString(QLatin1StringView key)
    {
        // This does not go through required(), so it checks for an earlier failure itself. A
        // missing key and null both give no value and no error.
        if (!ok())
            return std::nullopt;
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString()) {
            fail(QStringLiteral("Key %1 must be a string or null").arg(quoted(key)));
            return std::nullopt;
        }
        return text(key, value);
    }

    double number(QLatin1StringView key)
    {
        const QJsonValue value = required(key);
        if (!ok())
            return 0.0;
        if (!value.isDouble()) {
            fail(QStringLiteral("Key %1 must be a number").arg(quoted(key)));
            return 0.0;
        }
        const double number = value.toDouble();
        // An infinite or NaN value is refused here, as the encoder cannot write one either.
        if (!std::isfinite(number)) {
            fail(QStringLiteral("Key %1 holds a number out of range").arg(quoted(key)));
            return 0.0;
        }
        return number;
    }

private:
    // QJsonDocument lets a \u escape of half a surrogate pair through; such a
    // string is no Unicode text, and writing it out as UTF-8 would silently turn
    // it into '?'. Refused, as the stored week's reader refuses it.
    QString text(QLatin1StringView key, const QJsonValue &value)
    {
        QString string = value.toString();
        if (!string.isValidUtf16()) {
            fail(QStringLiteral("Key %1 holds an unpaired surrogate").arg(quoted(key)));
            return {};
        }
        return string;
    }

    // The value is returned even when it is missing; callers test ok() rather than the value.
    QJsonValue required(QLatin1StringView key)
    {
        if (!ok())
            return {};
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined())
            fail(QStringLiteral("Key %1 is missing").arg(quoted(key)));
        return value;
    }

    // Only the first problem is kept, so a later failure never overwrites the message that tells
    // why reading stopped.
    void fail(const QString &error)
    {
        if (ok())
            m_error = error;
    }

    QJsonObject m_object;
    QString m_error;
};

} // namespace

namespace VantikAttributesJson {

// The error is empty on success; the writer's string members have no way to fail.
EncodeResult encodeAttributes(const VantikAttributes &attributes)
{
    ObjectWriter writer;
    writer.addString(QLatin1StringView("dayName"), attributes.dayName);
    return EncodeResult{writer.finish(), {}};
}

EncodeResult encodeContentState(const VantikAttributes::ContentState &state)
{
    ObjectWriter writer;
    writer.addString(QLatin1StringView("title"), state.title);
    // An absent room writes no key at all, which the reader takes as no room, the same as null.
    if (state.room)
        writer.addString(QLatin1StringView("room"), *state.room);
    writer.addString(QLatin1StringView("type"), state.type);
    // The three numbers are listed so that one loop can add them and name the first that fails in
    // its message: an infinite endTime gives the key "endTime".
    const struct
    {
        QLatin1StringView key;
        double value;
    } numbers[] = {
        {QLatin1StringView("startTime"), state.startTime.secondsSinceReferenceDate},
        {QLatin1StringView("endTime"), state.endTime.secondsSinceReferenceDate},
        {QLatin1StringView("progress"), state.progress},
    };
    for (const auto &[key, value] : numbers) {
        // Writing stops at the first unwritable number, and the partly built bytes go away with
        // the writer.
        if (!writer.addNumber(key, value))
            return EncodeResult{
                std::nullopt, QStringLiteral("Key %1 cannot hold %2: not a finite number").arg(quoted(key)).arg(value)};
    }
    return EncodeResult{writer.finish(), {}};
}

AttributesDecodeResult decodeAttributes(const QByteArray &bytes)
{
    ObjectReader reader(bytes);
    VantikAttributes attributes;
    // Reading first and testing ok() afterwards is enough, since a failed reader gives an empty
    // string and the error is kept.
    attributes.dayName = reader.string(QLatin1StringView("dayName"));
    if (!reader.ok())
        return AttributesDecodeResult{std::nullopt, reader.error()};
    return AttributesDecodeResult{attributes, {}};
}

ContentStateDecodeResult decodeContentState(const QByteArray &bytes)
{
    ObjectReader reader(bytes);
    VantikAttributes::ContentState state;
    // Every field is read even after a failure; each read then returns its empty value at once,
    // and the first error recorded is the one returned.
    state.title = reader.string(QLatin1StringView("title"));
    state.room = reader.optionalString(QLatin1StringView("room"));
    state.type = reader.string(QLatin1StringView("type"));
    state.startTime = Instant{reader.number(QLatin1StringView("startTime"))};
    state.endTime = Instant{reader.number(QLatin1StringView("endTime"))};
    state.progress = reader.number(QLatin1StringView("progress"));
    if (!reader.ok())
        return ContentStateDecodeResult{std::nullopt, reader.error()};
    return ContentStateDecodeResult{state, {}};
}

} // namespace VantikAttributesJson
