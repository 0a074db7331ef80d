#include "model/StrictJsonReader.h"

#include <QChar>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <system_error>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A byte that goes into a string as it stands: printable ASCII other than the
// quote and the backslash.
constexpr bool isPlainAscii(uchar c)
{
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// Where a number's written exponent is capped: far beyond any text's length,
// so that no count of digits can make up for the difference, and far below
// where adding such a count could overflow.
constexpr qint64 exponentCap = qint64(1) << 56;

// Reads "e", "E", "e+", "e-" and the digits after them when p is at them, and
// returns the exponent they write (0 without one), capped at ±exponentCap.
qint64 readExponent(const char *&p, const char *end)
{
    if (p == end || (*p != 'e' && *p != 'E'))
        return 0;
    ++p;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    qint64 written = 0;
    while (p != end && *p >= '0' && *p <= '9')
        written = std::min<qint64>(written * 10 + (*p++ - '0'), exponentCap);
    return negative ? -written : written;
}

// Whether a number text (already checked against the JSON grammar) is nearer
// to zero than one, decided on its digits: its first significant digit stands
// left or right of the decimal point once the exponent is applied. Used only for
// numbers a double cannot hold, which are either below the smallest subnormal
// or beyond the largest double. A text of zeros only is taken as below one.
bool magnitudeBelowOne(QByteArrayView numberText)
{
    const char *p = numberText.data();
    const char *const end = p + numberText.size();
    if (p != end && *p == '-')
        ++p;
    // The power of ten of the first significant digit, before the exponent.
    qint64 scale = -1;
    bool significant = false;
    while (p != end && *p >= '0' && *p <= '9') {
        if (*p++ != '0' || significant) {
            significant = true;
            ++scale;
        }
    }
    if (p != end && *p == '.') {
        ++p;
        for (; p != end && *p >= '0' && *p <= '9' && !significant; ++p) {
            if (*p != '0')
                significant = true;
            else
                --scale;
        }
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
    }
    if (!significant)
        return true;
    scale += readExponent(p, end);
    return scale < 0;
}

} // namespace

// ---- the values ------------------------------------------------------------

JsonValue::Kind JsonValue::kind() const
{
    return m_document->m_nodes[size_t(m_index)].kind;
}

bool JsonValue::boolean() const
{
    const JsonDocument::Node &node = m_document->m_nodes[size_t(m_index)];
    return node.kind == Kind::Bool && node.flag;
}

QByteArrayView JsonValue::numberText() const
{
    const JsonDocument::Node &node = m_document->m_nodes[size_t(m_index)];
    if (node.kind != Kind::Number)
        return {};
    return QByteArrayView(m_document->m_text.constData() + node.begin, node.size);
}

QString JsonValue::string() const
{
    const JsonDocument::Node &node = m_document->m_nodes[size_t(m_index)];
    if (node.kind != Kind::String)
        return QString();
    if (node.extent == 0)
        return QString(); // no allocation for an empty text
    if (const auto ascii = plainAscii())
        return QString(*ascii);
    const char *p = m_document->m_text.constData() + node.begin;
    const char *const end = p + node.size;
    // The text was checked when it was read and its length in UTF-16 units
    // counted, so this only decodes, into a string of exactly that length.
    // (QString::fromUtf8 would also drop a leading U+FEFF, which is text here.)
    QString text(node.extent, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    while (p != end) {
        const uchar c = uchar(*p);
        if (c < 0x80) {
            if (c != '\\') {
                *out++ = c;
                ++p;
                continue;
            }
            const char escape = p[1];
            p += 2;
            switch (escape) {
            case 'b': *out++ = u'\b'; break;
            case 'f': *out++ = u'\f'; break;
            case 'n': *out++ = u'\n'; break;
            case 'r': *out++ = u'\r'; break;
            case 't': *out++ = u'\t'; break;
            case 'u':
                // Each escape is one UTF-16 unit; a surrogate pair was checked to be whole.
                *out++ = char16_t(hexValue(p[0]) << 12 | hexValue(p[1]) << 8 | hexValue(p[2]) << 4 | hexValue(p[3]));
                p += 4;
                break;
            default: *out++ = char16_t(uchar(escape)); break; // '"', '\\', '/'
            }
        } else if (c < 0xE0) {
            *out++ = char16_t((c & 0x1F) << 6 | (uchar(p[1]) & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            *out++ = char16_t((c & 0x0F) << 12 | (uchar(p[1]) & 0x3F) << 6 | (uchar(p[2]) & 0x3F));
            p += 3;
        } else {
            const char32_t cp = char32_t(c & 0x07) << 18 | char32_t(uchar(p[1]) & 0x3F) << 12
                | char32_t(uchar(p[2]) & 0x3F) << 6 | char32_t(uchar(p[3]) & 0x3F);
            *out++ = QChar::highSurrogate(cp);
            *out++ = QChar::lowSurrogate(cp);
            p += 4;
        }
    }
    return text;
}

QByteArrayView JsonValue::writtenText() const
{
    const JsonDocument::Node &node = m_document->m_nodes[size_t(m_index)];
    if (node.kind != Kind::String)
        return {};
    return QByteArrayView(m_document->m_text.constData() + node.begin, node.size);
}

std::optional<QLatin1StringView> JsonValue::plainAscii() const
{
    const JsonDocument::Node &node = m_document->m_nodes[size_t(m_index)];
    // Without escapes, a string has as many UTF-16 units as bytes only when every byte is ASCII.
    if (node.kind != Kind::String || !node.flag || node.extent != node.size)
        return std::nullopt;
    return QLatin1StringView(m_document->m_text.constData() + node.begin, node.size);
}

bool JsonValue::isString(QLatin1StringView text) const
{
    const JsonDocument::Node &node = m_document->m_nodes[size_t(m_index)];
    if (node.kind != Kind::String || node.extent != text.size())
        return false;
    if (const auto ascii = plainAscii())
        return std::memcmp(ascii->data(), text.data(), size_t(text.size())) == 0;
    return string() == text;
}

qsizetype JsonValue::size() const
{
    const JsonDocument::Node &node = m_document->m_nodes[size_t(m_index)];
    return node.kind == Kind::Array || node.kind == Kind::Object ? node.size : 0;
}

qsizetype JsonValue::next() const
{
    const JsonDocument::Node &node = m_document->m_nodes[size_t(m_index)];
    return node.kind == Kind::Array || node.kind == Kind::Object ? node.extent : m_index + 1;
}

std::optional<JsonValue> JsonValue::member(QLatin1StringView key) const
{
    std::optional<JsonValue> found;
    findMembers(&key, &found, 1);
    return found;
}

void JsonValue::findMembers(const QLatin1StringView *keys, std::optional<JsonValue> *found, qsizetype count) const
{
    const JsonDocument::Node *const nodes = m_document->m_nodes.data();
    const JsonDocument::Node &object = nodes[m_index];
    if (object.kind != Kind::Object)
        return;
    for (qsizetype i = m_index + 1; i < object.extent;) {
        const JsonDocument::Node &name = nodes[i];
        const JsonValue value(m_document, i + 1);
        if (name.flag && name.extent == name.size) {
            // Plain ASCII, as nearly every key is: compare the bytes.
            const char *const bytes = m_document->m_text.constData() + name.begin;
            for (qsizetype k = 0; k < count; ++k) {
                if (keys[k].size() == name.size && std::memcmp(keys[k].data(), bytes, size_t(name.size)) == 0)
                    found[k] = value;
            }
        } else {
            // Escapes or characters beyond ASCII: compare the text.
            const QString text = JsonValue(m_document, i).string();
            for (qsizetype k = 0; k < count; ++k) {
                if (text == keys[k])
                    found[k] = value;
            }
        }
        i = value.next();
    }
}

JsonValue::Elements JsonValue::elements() const
{
    const JsonDocument::Node &node = m_document->m_nodes[size_t(m_index)];
    if (node.kind != Kind::Array)
        return Elements(m_document, m_index, m_index);
    return Elements(m_document, m_index + 1, node.extent);
}

QString JsonValue::describe() const
{
    switch (kind()) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Bool: return boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Number: return QStringLiteral("the number ") + QString::fromLatin1(numberText());
    case Kind::String: {
        // Long texts are cut so one bad value cannot flood the console line.
        constexpr qsizetype shown = 40;
        const QString full = string();
        const QString text = full.size() > shown ? full.left(shown) + QStringLiteral("…") : full;
        return QStringLiteral("the string \"") + text + QLatin1Char('"');
    }
    case Kind::Array: return QStringLiteral("an array");
    case Kind::Object: return QStringLiteral("an object");
    }
    return QString();
}

// ---- reading ---------------------------------------------------------------

namespace {
constexpr int maxDepth = 256;
}

class JsonTextParser
{
public:
    explicit JsonTextParser(const QByteArray &text)
        : m_data(text.constData())
        , m_size(text.size())
    {
        m_document.m_text = text;
        // A stored week has about one value per dozen bytes: room for one per
        // eight makes the list a single allocation for nearly every text.
        m_document.m_nodes.reserve(size_t(m_size / 8 + 4));
    }

    StrictJsonReader::Result run()
    {
        if (m_size >= 3 && std::memcmp(m_data, "\xEF\xBB\xBF", 3) == 0)
            m_pos = 3;
        skipWhitespace();
        if (atEnd())
            return fail(m_size == 0 ? QStringLiteral("the text is empty") : QStringLiteral("the text holds no value"));
        if (!parseValue(0))
            return {std::nullopt, m_error};
        skipWhitespace();
        if (!atEnd())
            return fail(QStringLiteral("unexpected text after the value"));
        return {std::move(m_document), QString()};
    }

private:
    using Kind = JsonValue::Kind;
    using Node = JsonDocument::Node;

    bool atEnd() const { return m_pos >= m_size; }
    char peek() const { return m_data[m_pos]; }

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

    // Appends a node and returns its index (references into the list do not
    // survive the next append).
    qsizetype addNode(Kind kind)
    {
        m_document.m_nodes.push_back(Node{kind, false, 0, 0, 0});
        return qsizetype(m_document.m_nodes.size()) - 1;
    }
    Node &node(qsizetype index) { return m_document.m_nodes[size_t(index)]; }

    bool parseValue(int depth)
    {
        if (atEnd())
            return unexpected();
        switch (peek()) {
        case '{': return parseObject(depth + 1);
        case '[': return parseArray(depth + 1);
        case '"': return parseString();
        case 't': node(addNode(Kind::Bool)).flag = true; return expectWord("true");
        case 'f': addNode(Kind::Bool); return expectWord("false");
        case 'n': addNode(Kind::Null); return expectWord("null");
        default: return parseNumber();
        }
    }

    bool parseObject(int depth)
    {
        if (depth > maxDepth)
            return setError(QStringLiteral("nesting deeper than %1 levels").arg(maxDepth));
        const qsizetype self = addNode(Kind::Object);
        qsizetype members = 0;
        const auto close = [&] {
            ++m_pos;
            Node &object = node(self);
            object.size = members;
            object.extent = qsizetype(m_document.m_nodes.size());
            return true;
        };
        ++m_pos; // '{'
        skipWhitespace();
        if (!atEnd() && peek() == '}')
            return close();
        for (;;) {
            skipWhitespace();
            if (atEnd() || peek() != '"')
                return unexpected();
            if (!parseString())
                return false;
            skipWhitespace();
            if (atEnd() || peek() != ':')
                return unexpected();
            ++m_pos;
            skipWhitespace();
            if (!parseValue(depth))
                return false;
            ++members;
            skipWhitespace();
            if (atEnd())
                return unexpected();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}')
                return close();
            return unexpected();
        }
    }

    bool parseArray(int depth)
    {
        if (depth > maxDepth)
            return setError(QStringLiteral("nesting deeper than %1 levels").arg(maxDepth));
        const qsizetype self = addNode(Kind::Array);
        qsizetype elements = 0;
        const auto close = [&] {
            ++m_pos;
            Node &array = node(self);
            array.size = elements;
            array.extent = qsizetype(m_document.m_nodes.size());
            return true;
        };
        ++m_pos; // '['
        skipWhitespace();
        if (!atEnd() && peek() == ']')
            return close();
        for (;;) {
            skipWhitespace();
            if (!parseValue(depth))
                return false;
            ++elements;
            skipWhitespace();
            if (atEnd())
                return unexpected();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']')
                return close();
            return unexpected();
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool parseNumber()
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
        Node &number = node(addNode(Kind::Number));
        number.begin = start;
        number.size = m_pos - start;
        return true;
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

    // Checks one escape and counts the UTF-16 units it stands for.
    bool parseEscape(qsizetype &units)
    {
        ++m_pos; // '\\'
        if (atEnd())
            return unexpected();
        const char c = peek();
        ++m_pos;
        switch (c) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't': ++units; return true;
        case 'u': break;
        default: --m_pos; return setError(QStringLiteral("unknown escape \\%1").arg(QLatin1Char(c)));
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
            ++units;
            return true;
        }
        char16_t low = 0;
        if (m_pos + 1 < m_size && m_data[m_pos] == '\\' && m_data[m_pos + 1] == 'u') {
            m_pos += 2;
            if (!parseHex4(low))
                return false;
        }
        if (!QChar::isLowSurrogate(low)) {
            m_pos = escapeStart;
            return setError(QStringLiteral("unpaired surrogate in a \\u escape"));
        }
        units += 2;
        return true;
    }

    // Checks one UTF-8 sequence strictly (no overlong forms, no surrogates,
    // nothing above U+10FFFF) and counts its UTF-16 units.
    bool parseUtf8(qsizetype &units)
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
        if (m_pos + length > m_size)
            return setError(QStringLiteral("invalid UTF-8"));
        for (int i = 1; i < length; ++i) {
            const uchar next = uchar(m_data[m_pos + i]);
            if ((next & 0xC0) != 0x80)
                return setError(QStringLiteral("invalid UTF-8"));
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return setError(QStringLiteral("invalid UTF-8"));
        units += QChar::requiresSurrogates(cp) ? 2 : 1;
        m_pos += length;
        return true;
    }

    // Where the run of plain ASCII bytes that starts at `pos` ends. Eight bytes
    // are tested at a time, as one 64-bit word, while eight remain.
    qsizetype plainAsciiRunEnd(qsizetype pos) const
    {
        constexpr quint64 ones = 0x0101010101010101u;
        constexpr quint64 highBits = 0x8080808080808080u;
        const auto hasZeroByte = [](quint64 word) { return (word - ones) & ~word & highBits; };
        while (m_size - pos >= 8) {
            // Little-endian whatever the machine: the first byte is the lowest.
            const quint64 word = qFromLittleEndian<quint64>(m_data + pos);
            // The high bit of each byte that is a control character, '"', '\\'
            // or not ASCII. A borrow can also mark a byte above a marked one, never
            // below it, so the lowest mark is the first such byte.
            const quint64 marks = ((word - ones * 0x20) & ~word & highBits) | hasZeroByte(word ^ (ones * '"'))
                | hasZeroByte(word ^ (ones * '\\')) | (word & highBits);
            if (marks != 0)
                return pos + qsizetype(std::countr_zero(marks) / 8);
            pos += 8;
        }
        while (pos < m_size && isPlainAscii(uchar(m_data[pos])))
            ++pos;
        return pos;
    }

    // A string is checked here and kept as its place in the text; its QString is
    // built only when a reader asks for it.
    bool parseString()
    {
        qsizetype pos = m_pos + 1; // past the opening quote
        const qsizetype start = pos;
        qsizetype units = 0;
        bool plain = true;
        for (;;) {
            // Plain ASCII is most of any text: skip a run of it in one go.
            const qsizetype runStart = pos;
            pos = plainAsciiRunEnd(pos);
            units += pos - runStart;
            if (pos >= m_size) {
                m_pos = pos;
                return setError(QStringLiteral("unterminated string"));
            }
            const uchar c = uchar(m_data[pos]);
            if (c == '"') {
                m_document.m_nodes.push_back(Node{Kind::String, plain, start, pos - start, units});
                m_pos = pos + 1;
                return true;
            }
            // A two-byte sequence (Latin accents, Greek, Cyrillic) is whole and
            // valid when its lead is C2..DF and a continuation byte follows.
            if (c >= 0xC2 && c <= 0xDF && pos + 1 < m_size && (uchar(m_data[pos + 1]) & 0xC0) == 0x80) {
                ++units;
                pos += 2;
                continue;
            }
            m_pos = pos;
            if (c == '\\') {
                plain = false;
                if (!parseEscape(units))
                    return false;
            } else if (c < 0x20) {
                return setError(QStringLiteral("a control character must be escaped inside a string"));
            } else if (!parseUtf8(units)) {
                return false;
            }
            pos = m_pos;
        }
    }

    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    JsonDocument m_document;
    QString m_error;
};

namespace StrictJsonReader {

Result read(const QByteArray &text)
{
    return JsonTextParser(text).run();
}

std::optional<qint64> integerValue(QByteArrayView numberText)
{
    const char *p = numberText.data();
    const char *end = p + numberText.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;

    // Most numbers are short plain integers: up to 18 digits always fit.
    if (end - p <= 18 && std::all_of(p, end, [](char c) { return c >= '0' && c <= '9'; })) {
        qint64 value = 0;
        const auto [ptr, ec] = std::from_chars(numberText.data(), end, value);
        if (ec == std::errc() && ptr == end)
            return value;
    }

    // Otherwise split the text into sign, digits and a decimal exponent, so that
    // whether it is whole and fits is decided on the exact decimal value, never
    // on a rounded double.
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
    // Capped far beyond any text's length, which the digits cannot make up
    // for, so a thousand-digit exponent cannot overflow.
    exponent += readExponent(p, end);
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
    if (exponent < 0) {
        // A fraction remains: refused, unless it is so small that a double
        // reads it as zero, as any reader of JSON numbers would.
        const std::optional<double> asDouble = doubleValue(numberText);
        if (asDouble && *asDouble == 0.0)
            return 0;
        return std::nullopt;
    }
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

std::optional<double> doubleValue(QByteArrayView numberText)
{
    // std::from_chars rounds correctly, keeps the sign of -0 and does not depend
    // on the C locale (which QCoreApplication sets from the environment).
    double value = 0.0;
    const char *begin = numberText.data();
    const char *end = begin + numberText.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ptr != end)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small for the smallest subnormal: zero, keeping its sign, as
        // the nearest double. Too large stays refused: infinity is no time.
        if (!magnitudeBelowOne(numberText))
            return std::nullopt;
        return numberText.startsWith('-') ? -0.0 : 0.0;
    }
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

} // namespace StrictJsonReader
