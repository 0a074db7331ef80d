#include "model/StrictJsonReader.h"

#include <algorithm>
#include <charconv>
#include <system_error>

const JsonValue *JsonValue::member(QLatin1String key) const
{
    if (kind != Kind::Object)
        return nullptr;
    for (auto it = object.crbegin(); it != object.crend(); ++it) {
        if (it->key == key)
            return &it->value;
    }
    return nullptr;
}

QString JsonValue::describe() const
{
    switch (kind) {
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::Bool:
        return boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Number:
        return QStringLiteral("the number ") + QString::fromLatin1(numberText);
    case Kind::String: {
        // Long texts are cut so one bad value cannot flood the console line.
        constexpr qsizetype shown = 40;
        const QString text = string.size() > shown ? string.left(shown) + QStringLiteral("…") : string;
        return QStringLiteral("the string \"") + text + QLatin1Char('"');
    }
    case Kind::Array:
        return QStringLiteral("an array");
    case Kind::Object:
        return QStringLiteral("an object");
    }
    return QString();
}

namespace {

constexpr int maxDepth = 256;

class Parser
{
public:
    explicit Parser(const QByteArray &text) : m_text(text) {}

    StrictJsonReader::Result run()
    {
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        skipWhitespace();
        if (atEnd())
            return fail(m_text.isEmpty() ? QStringLiteral("the text is empty")
                                         : QStringLiteral("the text holds no value"));
        JsonValue value;
        if (!parseValue(value, 0))
            return {std::nullopt, m_error};
        skipWhitespace();
        if (!atEnd())
            return fail(QStringLiteral("unexpected text after the value"));
        return {std::move(value), QString()};
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return m_text.at(m_pos); }

    void skipWhitespace()
    {
        while (!atEnd()) {
            const char c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_pos;
        }
    }

    StrictJsonReader::Result fail(const QString &problem)
    {
        setError(problem);
        return {std::nullopt, m_error};
    }

    bool setError(const QString &problem)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("not valid JSON: %1 at byte %2").arg(problem).arg(m_pos);
        return false;
    }

    bool unexpected()
    {
        if (atEnd())
            return setError(QStringLiteral("unexpected end of text"));
        const uchar c = uchar(peek());
        if (c >= 0x20 && c < 0x7f)
            return setError(QStringLiteral("unexpected character '%1'").arg(QLatin1Char(char(c))));
        return setError(QStringLiteral("unexpected byte 0x%1").arg(c, 2, 16, QLatin1Char('0')));
    }

    bool expectWord(const char *word)
    {
        for (const char *w = word; *w; ++w) {
            if (atEnd() || peek() != *w)
                return unexpected();
            ++m_pos;
        }
        return true;
    }

    bool parseValue(JsonValue &out, int depth)
    {
        if (atEnd())
            return unexpected();
        switch (peek()) {
        case '{':
            return parseObject(out, depth + 1);
        case '[':
            return parseArray(out, depth + 1);
        case '"':
            out.kind = JsonValue::Kind::String;
            return parseString(out.string);
        case 't':
            out.kind = JsonValue::Kind::Bool;
            out.boolean = true;
            return expectWord("true");
        case 'f':
            out.kind = JsonValue::Kind::Bool;
            out.boolean = false;
            return expectWord("false");
        case 'n':
            out.kind = JsonValue::Kind::Null;
            return expectWord("null");
        default:
            out.kind = JsonValue::Kind::Number;
            return parseNumber(out.numberText);
        }
    }

    bool parseObject(JsonValue &out, int depth)
    {
        if (depth > maxDepth)
            return setError(QStringLiteral("nesting deeper than %1 levels").arg(maxDepth));
        out.kind = JsonValue::Kind::Object;
        ++m_pos; // '{'
        skipWhitespace();
        if (!atEnd() && peek() == '}') {
            ++m_pos;
            return true;
        }
        for (;;) {
            skipWhitespace();
            if (atEnd() || peek() != '"')
                return unexpected();
            JsonValue::Member member;
            if (!parseString(member.key))
                return false;
            skipWhitespace();
            if (atEnd() || peek() != ':')
                return unexpected();
            ++m_pos;
            skipWhitespace();
            if (!parseValue(member.value, depth))
                return false;
            out.object.push_back(std::move(member));
            skipWhitespace();
            if (atEnd())
                return unexpected();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                return true;
            }
            return unexpected();
        }
    }

    bool parseArray(JsonValue &out, int depth)
    {
        if (depth > maxDepth)
            return setError(QStringLiteral("nesting deeper than %1 levels").arg(maxDepth));
        out.kind = JsonValue::Kind::Array;
        ++m_pos; // '['
        skipWhitespace();
        if (!atEnd() && peek() == ']') {
            ++m_pos;
            return true;
        }
        for (;;) {
            skipWhitespace();
            JsonValue element;
            if (!parseValue(element, depth))
                return false;
            out.array.push_back(std::move(element));
            skipWhitespace();
            if (atEnd())
                return unexpected();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']') {
                ++m_pos;
                return true;
            }
            return unexpected();
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool parseNumber(QByteArray &out)
    {
        const qsizetype start = m_pos;
        if (!atEnd() && peek() == '-')
            ++m_pos;
        if (atEnd() || !isDigit(peek()))
            return unexpected();
        if (peek() == '0') {
            ++m_pos;
            if (!atEnd() && isDigit(peek()))
                return setError(QStringLiteral("a number must not start with a leading zero"));
        } else {
            while (!atEnd() && isDigit(peek()))
                ++m_pos;
        }
        if (!atEnd() && peek() == '.') {
            ++m_pos;
            if (atEnd() || !isDigit(peek()))
                return unexpected();
            while (!atEnd() && isDigit(peek()))
                ++m_pos;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++m_pos;
            if (!atEnd() && (peek() == '+' || peek() == '-'))
                ++m_pos;
            if (atEnd() || !isDigit(peek()))
                return unexpected();
            while (!atEnd() && isDigit(peek()))
                ++m_pos;
        }
        out = m_text.mid(start, m_pos - start);
        return true;
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool parseHex4(char16_t &unit)
    {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (atEnd())
                return unexpected();
            const int v = hexValue(peek());
            if (v < 0)
                return setError(QStringLiteral("a \\u escape needs four hexadecimal digits"));
            unit = char16_t(unit * 16 + v);
            ++m_pos;
        }
        return true;
    }

    bool parseEscape(QString &out)
    {
        ++m_pos; // '\\'
        if (atEnd())
            return unexpected();
        const char c = peek();
        ++m_pos;
        switch (c) {
        case '"': out.append(QLatin1Char('"')); return true;
        case '\\': out.append(QLatin1Char('\\')); return true;
        case '/': out.append(QLatin1Char('/')); return true;
        case 'b': out.append(QLatin1Char('\b')); return true;
        case 'f': out.append(QLatin1Char('\f')); return true;
        case 'n': out.append(QLatin1Char('\n')); return true;
        case 'r': out.append(QLatin1Char('\r')); return true;
        case 't': out.append(QLatin1Char('\t')); return true;
        case 'u': break;
        default:
            --m_pos;
            return setError(QStringLiteral("unknown escape \\%1").arg(QLatin1Char(c)));
        }
        const qsizetype escapeStart = m_pos - 2;
        char16_t high = 0;
        if (!parseHex4(high))
            return false;
        if (QChar::isLowSurrogate(high)) {
            m_pos = escapeStart;
            return setError(QStringLiteral("unpaired surrogate in a \\u escape"));
        }
        if (!QChar::isHighSurrogate(high)) {
            out.append(QChar(high));
            return true;
        }
        char16_t low = 0;
        if (m_pos + 1 < m_text.size() && m_text.at(m_pos) == '\\' && m_text.at(m_pos + 1) == 'u') {
            m_pos += 2;
            if (!parseHex4(low))
                return false;
        }
        if (!QChar::isLowSurrogate(low)) {
            m_pos = escapeStart;
            return setError(QStringLiteral("unpaired surrogate in a \\u escape"));
        }
        out.append(QChar(high));
        out.append(QChar(low));
        return true;
    }

    // One UTF-8 sequence, strictly: no overlong forms, no surrogates, nothing above U+10FFFF.
    bool parseUtf8(QString &out)
    {
        const uchar lead = uchar(peek());
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            return setError(QStringLiteral("invalid UTF-8"));
        }
        if (m_pos + length > m_text.size())
            return setError(QStringLiteral("invalid UTF-8"));
        for (int i = 1; i < length; ++i) {
            const uchar next = uchar(m_text.at(m_pos + i));
            if ((next & 0xC0) != 0x80)
                return setError(QStringLiteral("invalid UTF-8"));
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return setError(QStringLiteral("invalid UTF-8"));
        if (QChar::requiresSurrogates(cp)) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        m_pos += length;
        return true;
    }

    bool parseString(QString &out)
    {
        ++m_pos; // opening quote
        for (;;) {
            if (atEnd())
                return setError(QStringLiteral("unterminated string"));
            const uchar c = uchar(peek());
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (c == '\\') {
                if (!parseEscape(out))
                    return false;
            } else if (c < 0x20) {
                return setError(QStringLiteral("a control character must be escaped inside a string"));
            } else if (c < 0x80) {
                // A run of plain ASCII goes in at once: appending it character by
                // character made reading the week several times slower.
                const qsizetype start = m_pos;
                while (m_pos < m_text.size()) {
                    const uchar next = uchar(m_text.at(m_pos));
                    if (next < 0x20 || next >= 0x80 || next == '"' || next == '\\')
                        break;
                    ++m_pos;
                }
                out.append(QLatin1StringView(m_text.constData() + start, m_pos - start));
            } else if (!parseUtf8(out)) {
                return false;
            }
        }
    }

    const QByteArray &m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace

namespace StrictJsonReader {

Result read(const QByteArray &text)
{
    return Parser(text).run();
}

std::optional<qint64> integerValue(const QByteArray &numberText)
{
    // Split the text into sign, digits and a decimal exponent, so that whether it
    // is whole and fits is decided on the exact decimal value, never on a rounded double.
    const char *p = numberText.constData();
    const char *end = p + numberText.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    QByteArray digits;
    qint64 exponent = 0;
    while (p != end && *p >= '0' && *p <= '9')
        digits.append(*p++);
    if (p != end && *p == '.') {
        ++p;
        while (p != end && *p >= '0' && *p <= '9') {
            digits.append(*p++);
            --exponent;
        }
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p != end && *p == '-';
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        qint64 written = 0;
        while (p != end && *p >= '0' && *p <= '9') {
            // Any exponent past a few thousand decides the answer alone; cap it
            // so a thousand-digit exponent cannot overflow.
            written = std::min<qint64>(written * 10 + (*p++ - '0'), 1'000'000);
        }
        exponent += negativeExponent ? -written : written;
    }
    if (p != end)
        return std::nullopt;

    // Leading zeros carry nothing; trailing zeros move into the exponent.
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == '0')
        ++first;
    digits = digits.mid(first);
    if (digits.isEmpty())
        return 0; // zero in any form, -0 included
    while (digits.endsWith('0')) {
        digits.chop(1);
        ++exponent;
    }
    if (exponent < 0)
        return std::nullopt; // a fraction remains
    if (digits.size() + exponent > 19)
        return std::nullopt; // more than 19 digits never fits in 64 bits
    digits.append(QByteArray(exponent, '0'));
    if (negative)
        digits.prepend('-');
    qint64 value = 0;
    const auto [ptr, ec] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.constData() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<double> doubleValue(const QByteArray &numberText)
{
    // std::from_chars rounds correctly, keeps the sign of -0 and does not depend
    // on the C locale (which QCoreApplication sets from the environment).
    double value = 0.0;
    const char *begin = numberText.constData();
    const char *end = begin + numberText.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace StrictJsonReader
